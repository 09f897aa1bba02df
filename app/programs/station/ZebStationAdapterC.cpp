#include "app/programs/station/ZebStationAdapterC.h"

#include "app/programs/station/ZebAdapterAccess.h"

namespace
{
char g_zebStationId[stationtext::STATION_TEXT_SIZE] = {};
}  // namespace

ZebStationAdapterC::ZebStationAdapterC()
{
    g_zebStationId[0] = '\0';
}

double ZebStationAdapterC::getEast() const
{
    return zebaccess::readValue(84, {5});
}

double ZebStationAdapterC::getNorth() const
{
    return zebaccess::readValue(85, {5});
}

double ZebStationAdapterC::getHeight() const
{
    return zebaccess::readValue(86, {5});
}

const char* ZebStationAdapterC::getPointId() const
{
    return zebaccess::readText(912, g_zebStationId);
}

short ZebStationAdapterC::setEast(double value)
{
    return zebaccess::writeValue(84, value);
}

short ZebStationAdapterC::setNorth(double value)
{
    return zebaccess::writeValue(85, value);
}

short ZebStationAdapterC::setHeight(double value)
{
    return zebaccess::writeValue(86, value);
}

short ZebStationAdapterC::setPointId(const char* text)
{
    return zebaccess::writeText(912, text);
}

double ZebStationAdapterC::getInstrumentHeight() const
{
    return zebaccess::readValue(88, {5});
}

short ZebStationAdapterC::setInstrumentHeight(double value)
{
    return zebaccess::writeValue(88, value);
}
