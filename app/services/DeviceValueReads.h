#pragma once
#include "app/services/MeasuredValues.h"
#include "devices/interface/DunvTypes.h"

// Reads and writes of device values with the error handling the measuring
// programs share.

// getSysValueRetry (the repeated read) comes with the measured values.
// Writes the text to system text 11 (mode 0, the running point id) or 910
// (mode 1, the individual point id); the device's result code.
short setPointIdTextRaw(const char* text, int mode);
