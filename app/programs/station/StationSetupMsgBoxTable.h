#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of set station and the tolerance settings, by box id.
MsgBoxTableT stationSetupMsgBoxTable();
