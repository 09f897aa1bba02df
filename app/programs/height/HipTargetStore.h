#pragma once
#include <cstdint>

class FixStringT;

// A hidden-point target record of the application in the current job
// (text 913), under the point id (8-bit, at most 16 characters) and the code
// (none: no code), stamped now. The id is incremented whatever follows;
// true when the record was stored.
bool storeHipTarget(FixStringT& pointId, const FixStringT* code, double easting, double northing, double height,
                    std::uint8_t appId);
