#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the tie distance and the area programs, by box id.
MsgBoxTableT tieAreaMsgBoxTable();
