#pragma once
#include <cstdint>

// The system values of the three instrument tolerance sets (set type 0
// "Primary", 1 "Secondary", 2 "Tertiary"): values 1228 to 1236 (read with
// relation 1) and statuses 312 to 317. A value that reads as 0 (or not at
// all) gives the default; a set type outside 0 to 2 reads and writes
// nothing and answers false.

constexpr double TOL_DEFAULT_ANGLE = 0.000174533;
constexpr double TOL_DEFAULT_DISTANCE = 0.01;
constexpr std::int16_t TOL_DEFAULT_COUNT = 2;
constexpr std::int16_t TOL_DEFAULT_OPTION = 1;

bool tolGetAngleTolerance(int setType, double& value);
bool tolGetDistanceTolerance1(int setType, double& value);
bool tolGetDistanceTolerance2(int setType, double& value);
bool tolGetCountSetting(int setType, std::int16_t& value);
bool tolGetOptionSetting(int setType, std::int16_t& value);

bool tolSetAngleTolerance(int setType, double value);
bool tolSetDistanceTolerance1(int setType, double value);
bool tolSetDistanceTolerance2(int setType, double value);
bool tolSetCountSetting(int setType, std::int16_t value);
bool tolSetOptionSetting(int setType, std::int16_t value);
