#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the road 2D program, by box id.
MsgBoxTableT road2DMsgBoxTable();
