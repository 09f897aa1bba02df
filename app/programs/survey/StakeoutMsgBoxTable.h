#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the stake-out program, by box id.
MsgBoxTableT stakeoutMsgBoxTable();
