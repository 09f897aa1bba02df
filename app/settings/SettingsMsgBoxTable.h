#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the PIN lock and the EDM settings, by box id.
MsgBoxTableT settingsMsgBoxTable();
