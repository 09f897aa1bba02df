#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// The display units of angles and distances, kept by the device services as
// status 40 (angle unit), 41 (distance unit), 50 (angle decimals) and 55
// (step of the last angle decimal). The value adgets, formatters and the
// settings dialogs use the display codes; these functions translate and
// repair out-of-range stored values so every later reader sees a valid unit.

// Display code of an angle unit: 1 degrees-minutes-seconds, 2 to 4 the
// decimal units; 0 names no unit.
using ANGLE_UNIT = std::int16_t;
// Display code of a distance unit: 1 to 3 the decimal units, 4 feet, inches
// and sixteenths; 0 names no unit.
using DIST_UNIT = std::int16_t;

namespace units
{
constexpr unsigned short ST_ANGLE_UNIT = 40;
constexpr unsigned short ST_DIST_UNIT = 41;
constexpr unsigned short ST_ANGLE_DECIMALS = 50;
constexpr unsigned short ST_ANGLE_STEP = 55;

// One (decimals, step) resolution level of an angle unit.
struct AngleResolutionT
{
    std::int16_t decimals;
    std::int16_t step;
};

// Resolution levels of a stored angle unit (0 to 3); count is 0 outside.
QELM_API const AngleResolutionT* angleResolutions(std::int16_t storedUnit, int& count);
} // namespace units

QELM_API ANGLE_UNIT getAngleDisplayUnit();
QELM_API bool setAngleDisplayUnit(ANGLE_UNIT unit);
QELM_API DIST_UNIT getDistanceDisplayUnit();
// The display code of a stored distance code (0 for none).
QELM_API DIST_UNIT distanceDisplayUnitOf(std::int16_t storedCode);
QELM_API bool setDistanceDisplayUnit(DIST_UNIT unit);
// The stored code (repaired to 0 when out of range); the read's result code.
QELM_API short readAngleUnitStatus(std::int16_t& code);
QELM_API short readDistanceUnitStatus(std::int16_t& code);
QELM_API bool writeDistanceUnitStatus(std::int16_t code);
// Writes the unit with its resolution adapted to it.
QELM_API bool writeAngleUnitStatus(std::int16_t code);
// Keeps a pair valid for the unit, else gives the unit's first level.
QELM_API void adaptAngleResolution(std::int16_t storedUnit, std::int16_t& decimals, std::int16_t& step);
// The status pool's count of changes to the statuses that shape shown values
// (these units and resolutions, the distance decimals, the directions): a
// text formatted at one count stays right while the count stands, so a field
// compares one number instead of reading the settings again. False when the
// pool keeps no count (a field then formats every time).
QELM_API bool getShownSettingsGeneration(std::uint32_t& generation);
