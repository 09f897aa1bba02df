#pragma once
#include "app/services/MsgBoxRowT.h"

// The construction program's boxes by box id: a computed station not
// possible (9680), the exit question (9700), no stored site (9720), an id
// that cannot be recorded (9740), a base line too short (9745) and the
// telescope in face II (9750).
MsgBoxTableT cnsMsgBoxTable();
