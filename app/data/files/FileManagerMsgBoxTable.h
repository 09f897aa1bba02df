#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the file manager, by box id.
MsgBoxTableT fileManagerMsgBoxTable();
