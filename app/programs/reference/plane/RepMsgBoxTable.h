#pragma once
#include "app/services/MsgBoxRowT.h"

// The reference plane's boxes by box id: the plane defined (15670), the
// exit question (15705), the result recorded (15709), a point without full
// coordinates (5730, which the reference line shows as well) and no plane
// (15710). The identical points box 15711 is the coordinate geometry's.
MsgBoxTableT repMsgBoxTable();
