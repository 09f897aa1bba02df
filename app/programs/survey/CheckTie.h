#pragma once
#include <cstdint>

// The two points the check tie compares: the newest and the previous
// survey point (easting, northing, height, id) in the temporary pool,
// entries 1002 to 1005 and 1006 to 1009. Kept by the distance measurement
// of every program; only the survey (program code 107) keeps a point, any
// other program empties both.

// The survey's program code byte ('k').
constexpr std::uint8_t CHECK_TIE_SURVEY_CODE = 107;
constexpr unsigned short CHECK_TIE_NEWEST = 1002;
constexpr unsigned short CHECK_TIE_PREVIOUS = 1006;

// Moves the newest point to the previous one and takes the measured point
// (system values 81 to 83 of the last measurement, system text 11) as the
// newest. A refused write cleans the pool and writes once more; true when
// the pool was written.
bool storeCheckTiePoint(std::uint8_t programCode);
// Empties both points; up to five attempts, cleaning the pool between them.
bool clearCheckTiePoints();
