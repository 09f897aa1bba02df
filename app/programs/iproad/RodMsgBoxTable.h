#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the intersection-point road program, by box id.
MsgBoxTableT rodMsgBoxTable();
