#pragma once
#include "app/services/MsgBoxRowT.h"

// The message boxes of the survey program and its check tie, by box id.
MsgBoxTableT surveyMsgBoxTable();
