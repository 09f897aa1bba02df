/*
 * Copies and checks short texts held in fixed buffers, and checks values and names for the target
 * processing. The text functions test for null before they read.
 */
#include "app/programs/station/StationTexts.h"

#include <cstring>

#include "platform/CoreTypes.h"

namespace stationtext
{

void copyStationText(char (&to)[STATION_TEXT_SIZE], const char* from)
{
    if (from == nullptr)
    {
        to[0] = '\0';
        return;
    }
    // The source may be the buffer itself (assign from the same object).
    const std::size_t length = ::strnlen(from, STATION_TEXT_MAX);
    // The length is at most 17, so the terminator lands at index 17 at the latest, the last byte.
    std::memmove(to, from, length);
    to[length] = '\0';
}

bool isShortText(const char* text)
{
    return text != nullptr && ::strnlen(text, STATION_TEXT_SIZE) < STATION_TEXT_SIZE;
}

}  // namespace stationtext

bool isValidValue(double value)
{
    return isValidDouble(value);
}

bool isValidPointId(const char* text)
{
    return text != nullptr && std::strchr(text, '*') == nullptr;
}

bool isValidName(const char* text)
{
    return text != nullptr && text[0] != '\0' && std::strchr(text, '*') == nullptr;
}
