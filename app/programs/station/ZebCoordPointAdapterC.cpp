#include "app/programs/station/ZebCoordPointAdapterC.h"

#include "app/framework/CommonServicesIC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/station/ZebAdapterAccess.h"
#include "app/services/DeviceValueReads.h"

namespace
{
char g_zebPointId[stationtext::STATION_TEXT_SIZE] = {};
// Codes on which the measured point's coordinates are missing.
#define ZEBPOINT_MISSING_CODES {5, 8, 1285, 1288, 1289, 1290, 1291, 1292}
}  // namespace

ZebCoordPointAdapterC::ZebCoordPointAdapterC()
{
    g_zebPointId[0] = '\0';
}

double ZebCoordPointAdapterC::getEast() const
{
    return zebaccess::readValue(81, ZEBPOINT_MISSING_CODES);
}

double ZebCoordPointAdapterC::getNorth() const
{
    return zebaccess::readValue(82, ZEBPOINT_MISSING_CODES);
}

double ZebCoordPointAdapterC::getHeight() const
{
    return zebaccess::readValue(83, ZEBPOINT_MISSING_CODES);
}

#undef ZEBPOINT_MISSING_CODES

const char* ZebCoordPointAdapterC::getPointId() const
{
    CommonServicesIC* services = CommonServicesIC::instance();
    if (services != nullptr)
    {
        g_zebPointId[0] = '\0';
        services->findNextFreePointId(g_zebPointId, 0, 0);
        g_zebPointId[stationtext::STATION_TEXT_MAX] = '\0';
        return g_zebPointId;
    }
    // Without the common services the running id is taken as it stands.
    return zebaccess::readText(11, g_zebPointId);
}

short ZebCoordPointAdapterC::setEast(double value)
{
    return zebaccess::writeValue(81, value);
}

short ZebCoordPointAdapterC::setNorth(double value)
{
    return zebaccess::writeValue(82, value);
}

short ZebCoordPointAdapterC::setHeight(double value)
{
    return zebaccess::writeValue(83, value);
}

short ZebCoordPointAdapterC::setPointId(const char* text)
{
    if (text == nullptr)
        return 0;
    char cut[stationtext::STATION_TEXT_SIZE];
    stationtext::copyStationText(cut, text);
    return setPointIdTextRaw(cut, 0);
}
