#pragma once
#include "devices/interface/DunvTypes.h"

// Reads a measured or computed system value. 1 when it is usable (the read
// succeeded or left a tilt state that still gives values); otherwise 0 with
// both outputs INVALID_DOUBLE. An EDM error (1292) is reported once per
// measurement: its box is shown only while temporary-pool entry 1001 is
// 0.0 or unreadable, and the entry is then set to 1.0.
int getSysValueOrInvalid(unsigned short id, VALUE_RELATION relation, double& first, double& second);
// Reads again while the read fails, at most ten times without waiting; the
// last result code.
short getSysValueRetry(unsigned short id, VALUE_RELATION relation, double& first, double& second);
// The current value read so; INVALID_DOUBLE when every read failed.
double getCurrentValueRetried(unsigned short id);
// Clears the last distance, keeping the target-offset switch (status 168)
// as it was: the device services clear it with the distance.
void clearDistanceMeasurement();
