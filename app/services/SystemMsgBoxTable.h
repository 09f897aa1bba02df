#pragma once
#include "app/services/MsgBoxSpecT.h"

// The system message boxes, by box id.
MsgBoxTableT systemMsgBoxTable();
