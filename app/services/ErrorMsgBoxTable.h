#pragma once
#include "app/services/MsgBoxRowT.h"

// The error and device message boxes, by box id.
MsgBoxTableT errorMsgBoxTable();
