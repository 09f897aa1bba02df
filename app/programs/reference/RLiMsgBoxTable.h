#pragma once
#include "app/services/MsgBoxRowT.h"

// The reference line and arc boxes by box id: the base points too close
// (5720), a result recorded (5740), the arc points that make no arc
// (11970), a radius that does not fit the arc (11997) and the refusals of
// the line-segment and grid definitions (13056, 13060, 13063). Box 5730 is
// the reference plane's row (repMsgBoxTable).
MsgBoxTableT rliMsgBoxTable();
