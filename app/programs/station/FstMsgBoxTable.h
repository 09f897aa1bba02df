#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the free station, by box id.
MsgBoxTableT fstMsgBoxTable();
