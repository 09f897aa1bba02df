#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the menus, by box id.
MsgBoxTableT menuMsgBoxTable();
