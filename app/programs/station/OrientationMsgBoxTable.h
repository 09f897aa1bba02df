#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the set orientation, by box id.
MsgBoxTableT orientationMsgBoxTable();
