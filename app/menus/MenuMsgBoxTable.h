#pragma once
#include "app/services/MsgBoxSpecT.h"

// The message boxes of the menus, by box id.
MsgBoxTableT menuMsgBoxTable();
