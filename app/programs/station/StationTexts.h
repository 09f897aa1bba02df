#pragma once
#include <cstddef>

// Texts of the station-setup interfaces: point ids, codes and job names of at
// most 17 characters in 18-byte buffers.
namespace stationtext
{
inline constexpr std::size_t STATION_TEXT_SIZE = 18;
inline constexpr std::size_t STATION_TEXT_MAX = STATION_TEXT_SIZE - 1;

// Copies at most 17 characters and always terminates; a null text clears.
void copyStationText(char (&to)[STATION_TEXT_SIZE], const char* from);
// True for a text that exists and is shorter than 18 characters.
bool isShortText(const char* text);
}  // namespace stationtext

// The checks of the free-station target processing.
bool isValidValue(double value);
// The text exists and contains no "*" (an empty id passes).
bool isValidPointId(const char* text);
// The text exists, is not empty and contains no "*".
bool isValidName(const char* text);
