#include "app/programs/station/ZebAdapterAccess.h"

#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace zebaccess
{

double readValue(unsigned short id, std::initializer_list<short> missingCodes)
{
    // Preset, so a failed read that delivers nothing gives no stale number.
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    const short rc = devGetSysValue(id, VALUE_CURRENT, display, system);
    for (short code : missingCodes)
    {
        if (rc == code)
            return INVALID_DOUBLE;
    }
    return system;
}

short writeValue(unsigned short id, double value)
{
    return devSetSysValue(id, value, false);
}

const char* readText(unsigned short id, char (&buffer)[stationtext::STATION_TEXT_SIZE])
{
    buffer[0] = '\0';
    if (devGetSysAscii(id, buffer) == 5)
        buffer[0] = '\0';
    buffer[stationtext::STATION_TEXT_MAX] = '\0';
    return buffer;
}

short writeText(unsigned short id, const char* text)
{
    if (text == nullptr)
        return 0;
    char cut[stationtext::STATION_TEXT_SIZE];
    stationtext::copyStationText(cut, text);
    return devSetSysAscii(id, cut);
}

}  // namespace zebaccess
