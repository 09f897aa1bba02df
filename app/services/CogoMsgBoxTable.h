#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the coordinate-geometry tasks that other programs
// show in the same situations (the plane method of the offsets program, the
// road and reference-line programs), and the reference plane's box for
// coinciding points, by box id.
MsgBoxTableT cogoMsgBoxTable();
