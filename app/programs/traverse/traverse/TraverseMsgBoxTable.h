#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the traverse, by box id.
MsgBoxTableT traverseMsgBoxTable();
