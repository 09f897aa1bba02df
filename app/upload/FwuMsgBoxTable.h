#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the firmware and language upload, by box id.
MsgBoxTableT fwuMsgBoxTable();
