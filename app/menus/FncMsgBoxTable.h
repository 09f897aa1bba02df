#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the quick functions and of delete last record, by
// box id.
MsgBoxTableT fncMsgBoxTable();
