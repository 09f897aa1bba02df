#include "app/programs/station/ZebOrientationResultAdapterC.h"

#include "app/framework/DevFacade.h"
#include "app/programs/station/ZebAdapterAccess.h"
#include "platform/CoreTypes.h"

namespace
{
char g_zebOrientationTargetId[stationtext::STATION_TEXT_SIZE] = {};

// The flags are stored inverted: 0 means set; an unreadable status counts as set.
bool zebReadOrientationFlag(unsigned short id)
{
    short value = 0;
    if (devGetStatus(id, value) != 0)
        return true;
    return value == 0;
}
}  // namespace

ZebOrientationResultAdapterC::ZebOrientationResultAdapterC()
{
    g_zebOrientationTargetId[0] = '\0';
}

const char* ZebOrientationResultAdapterC::getTargetPointId() const
{
    return zebaccess::readText(72, g_zebOrientationTargetId);
}

double ZebOrientationResultAdapterC::getOrientation() const
{
    return zebaccess::readValue(426, {5});
}

double ZebOrientationResultAdapterC::getSecondResultValue() const
{
    return INVALID_DOUBLE;
}

bool ZebOrientationResultAdapterC::getFirstFlag() const
{
    return zebReadOrientationFlag(200);
}

bool ZebOrientationResultAdapterC::getSecondFlag() const
{
    return zebReadOrientationFlag(221);
}

short ZebOrientationResultAdapterC::setTargetPointId(const char* text)
{
    return zebaccess::writeText(72, text);
}

short ZebOrientationResultAdapterC::setOrientation(double value)
{
    return zebaccess::writeValue(426, value);
}

short ZebOrientationResultAdapterC::setSecondResultValue(double)
{
    return 0;
}

short ZebOrientationResultAdapterC::setFirstFlag(bool on)
{
    return devSetStatus(200, on ? 0 : 1);
}

short ZebOrientationResultAdapterC::setSecondFlag(bool on)
{
    return devSetStatus(221, on ? 0 : 1);
}
