#include "app/programs/station/ZebJobAdapterC.h"

#include "app/programs/station/ZebAdapterAccess.h"

namespace
{
char g_zebJobName[stationtext::STATION_TEXT_SIZE] = {};
char g_zebSecondJobName[stationtext::STATION_TEXT_SIZE] = {};
}  // namespace

ZebJobAdapterC::ZebJobAdapterC()
{
    g_zebJobName[0] = '\0';
    g_zebSecondJobName[0] = '\0';
}

const char* ZebJobAdapterC::getName() const
{
    return zebaccess::readText(913, g_zebJobName);
}

short ZebJobAdapterC::setName(const char* text)
{
    return zebaccess::writeText(913, text);
}

bool ZebJobAdapterC::hasValidNames() const
{
    return JobIC::hasValidNames() && stationtext::isShortText(getSecondJobName());
}

const char* ZebJobAdapterC::getSecondJobName() const
{
    return zebaccess::readText(914, g_zebSecondJobName);
}

short ZebJobAdapterC::setSecondJobName(const char* text)
{
    return zebaccess::writeText(914, text);
}
