#pragma once
#include "devices/interface/DunvTypes.h"

// Reads and writes of device values with the error handling the measuring
// programs share.

// devGetSysValue repeated up to 10 times while it fails; the last result code.
short getSysValueRetry(unsigned short id, VALUE_RELATION relation, double& display, double& system);
// Writes the text to system text 11 (mode 0, the running point id) or 910
// (mode 1, the individual point id); the device's result code.
short setPointIdTextRaw(const char* text, int mode);
