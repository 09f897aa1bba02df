#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the height and offset measurements, by box id.
MsgBoxTableT heightMsgBoxTable();
