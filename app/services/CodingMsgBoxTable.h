#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of coding (the Cse boxes), by box id: the ones without
// softkeys close by themselves after 800 ms, the others wait for their one
// softkey. The callers beep where a box reports a refusal.
MsgBoxTableT codingMsgBoxTable();
