#pragma once
#include "app/services/MsgBoxSpecT.h"

// The error and device message boxes, by box id.
MsgBoxTableT errorMsgBoxTable();
