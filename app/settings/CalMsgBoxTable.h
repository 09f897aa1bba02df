#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the calibration, by box id.
MsgBoxTableT calMsgBoxTable();
