/*
 * Stores coordinates and texts without judging them: the number setters return 0 for any value,
 * and both texts go through copyStationText. Fitness is asked for afterwards.
 */
#include "app/programs/station/AppCoordPointAdapterC.h"


short AppCoordPointAdapterC::setEast(double value)
{
    m_east = value;
    return 0;
}

short AppCoordPointAdapterC::setNorth(double value)
{
    m_north = value;
    return 0;
}

short AppCoordPointAdapterC::setHeight(double value)
{
    m_height = value;
    return 0;
}

short AppCoordPointAdapterC::setPointId(const char* text)
{
    stationtext::copyStationText(m_pointId, text);
    return 0;
}

void AppCoordPointAdapterC::setCode(const char* text)
{
    stationtext::copyStationText(m_code, text);
}

bool AppCoordPointAdapterC::isValid() const
{
    // The code always exists.
    return CoordPointIC::isValid();
}

// The id passes only together with the code, which must satisfy isShortText too.
bool AppCoordPointAdapterC::hasValidId() const
{
    return CoordPointIC::hasValidId() && stationtext::isShortText(m_code);
}
