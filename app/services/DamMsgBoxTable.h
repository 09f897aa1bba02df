#pragma once
#include "app/services/MsgBoxRowT.h"

// The data manager's message boxes, by box id: the boxes of the data manager
// and the transfer dialogs, and those other programs open too (the deletion
// boxes 7025 and 7055, the code boxes of coding, the storage status).
MsgBoxTableT damMsgBoxTable();
