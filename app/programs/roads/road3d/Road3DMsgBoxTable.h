#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the road 3D program, by box id.
MsgBoxTableT road3DMsgBoxTable();
