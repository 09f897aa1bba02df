#pragma once
#include <cstddef>
#include <initializer_list>

#include "app/programs/station/StationTexts.h"

// The device reads and writes the Zeb adapters share.
namespace zebaccess
{
// A number read with relation 22 (the second, system-unit value);
// INVALID_DOUBLE when the device answers one of the given codes or delivers
// nothing.
double readValue(unsigned short id, std::initializer_list<short> missingCodes);
short writeValue(unsigned short id, double value);
// Fills the buffer from the system text; cleared when the device answers 5.
const char* readText(unsigned short id, char (&buffer)[stationtext::STATION_TEXT_SIZE]);
// Writes at most 17 characters; a null text writes nothing.
short writeText(unsigned short id, const char* text);
}  // namespace zebaccess
