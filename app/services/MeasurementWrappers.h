#pragma once
#include <cstdint>

// The distance measurement of the field programs and the small checks and
// counters around it. Results stay in the device services' pools (system
// values 31 to 33, 81 to 88) and are read with getSysValueOrInvalid.

// Measures one distance under the busy animation, with up to three tries on
// the EDM errors 402, 404 and 406; 1 when a usable distance is in the pools,
// 0 otherwise (its box already shown; an abort shows nothing). Status 168 is
// restored on every failure after the compensator check.
int runDistanceMeasurement(std::uint8_t programCode);
// 1 when the compensator (status 174) is in range or off; otherwise, with
// ask, its box and on answer 1 the level dialog; 0. An unreadable status
// counts as out of range.
int checkCompensatorInRange(bool ask);
// 3 when a reflectorless distance (31) exceeds the limit of the range class
// (status 110: 2 30 m, 3 400 m); 0 otherwise, also when a value cannot be read.
int checkDistanceRange();
// a x 100 + b x 10 metres, each character valued as its code minus '0';
// INVALID_DOUBLE for a NUL or a character outside '*' to '9'.
double parseDistanceThreshold(char a, char b);
// 1 when the horizontal (32) or slope (31) distance is negative: the distance
// is cleared, flag 1001 set and its box shown. 0 otherwise or when unreadable.
int checkNegativeDistance();
// With status 218 = 1 in a reflectorless mode, switches the EDM to the prism
// (optionally measuring the angles first) and says so. Always 1.
int autoSwitchEdmToPrism(bool measureFirst);
// Adds 1 to a counter among the system values; the result of the last call.
short incrementCounterValue(unsigned short id);
// Counts one use of a program or function in the counters 1200 to 1227.
void countProgramUse(std::uint8_t type);
// The remembered last type back to its start value (tests, restart).
void resetProgramUseMemory();
