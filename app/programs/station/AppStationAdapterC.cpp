/*
 * Fills a station held in memory; the setters that return a status report 0 for any value, since
 * nothing is checked on the way in.
 */
#include "app/programs/station/AppStationAdapterC.h"

short AppStationAdapterC::setEast(double value)
{
    m_east = value;
    return 0;
}

short AppStationAdapterC::setNorth(double value)
{
    m_north = value;
    return 0;
}

short AppStationAdapterC::setHeight(double value)
{
    m_height = value;
    return 0;
}

short AppStationAdapterC::setPointId(const char* text)
{
    stationtext::copyStationText(m_pointId, text);
    return 0;
}

short AppStationAdapterC::setInstrumentHeight(double value)
{
    m_instrumentHeight = value;
    return 0;
}

void AppStationAdapterC::setCode(const char* text)
{
    stationtext::copyStationText(m_code, text);
}

// Coordinates and instrument height play no part here: only the base's check and the code decide.
bool AppStationAdapterC::hasValidId() const
{
    return StationIC::hasValidId() && stationtext::isShortText(m_code);
}
