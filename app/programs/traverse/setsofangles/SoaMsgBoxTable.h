#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the sets-of-angles program, with the three the
// intersection-point road program shows as well (31276, 31309, 31322), by
// box id.
MsgBoxTableT soaMsgBoxTable();
