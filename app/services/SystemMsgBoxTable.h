#pragma once
#include "app/services/MsgBoxRowT.h"

// The system message boxes, by box id.
MsgBoxTableT systemMsgBoxTable();
