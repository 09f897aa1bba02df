#pragma once
#include <cstdint>

// Switches the EDM between prism and reflectorless, remembering for the way
// back the EDM mode (status 201), the prism type (207) and the reflector
// height (system value 420). Refused with the error beep while status 39 is
// on, with its box when the EDM mode is fixed or the instrument has no
// reflectorless EDM. With showBox, the box of the new target kind follows;
// with keepReflectorHeight, the reflector heights stay. The program code is
// not used.
void toggleEdmTargetMode(std::int32_t programCode, bool showBox, bool keepReflectorHeight);
