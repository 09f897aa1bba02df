/*
 * Fills the reading's values from the instrument, live or from the last measurement. Both
 * refreshes ask the distance status first, since a plan position needs a distance, and a value
 * that cannot be read becomes INVALID_DOUBLE.
 */
#include "app/services/MeasureReadingT.h"

#include "app/framework/DevFacade.h"
#include "app/services/MeasuredValues.h"

namespace
{
constexpr unsigned short MEASUREREADING_DISTANCE_MEASURED = 160;
constexpr unsigned short MEASUREREADING_HZ = 21;
constexpr unsigned short MEASUREREADING_V = 22;
constexpr unsigned short MEASUREREADING_HORIZONTAL = 32;
constexpr unsigned short MEASUREREADING_EASTING = 81;
constexpr unsigned short MEASUREREADING_NORTHING = 82;

// Keeps the second number of the pair and drops the display one.
double measureReadingValue(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}

bool measureReadingDistance()
{
    return devGetStatusOr(MEASUREREADING_DISTANCE_MEASURED, 0) == 1;
}
} // namespace

void MeasureReadingT::refreshLive()
{
    v = measureReadingValue(MEASUREREADING_V, VALUE_CURRENT);
    hz = measureReadingValue(MEASUREREADING_HZ, VALUE_CURRENT);
    // Asked once, so easting and northing are either both read or both missing.
    const bool withDistance = measureReadingDistance();
    live[0] = withDistance ? measureReadingValue(MEASUREREADING_EASTING, VALUE_CURRENT) : INVALID_DOUBLE;
    live[1] = withDistance ? measureReadingValue(MEASUREREADING_NORTHING, VALUE_CURRENT) : INVALID_DOUBLE;
}

void MeasureReadingT::refreshMeasured()
{
    if (!measureReadingDistance())
    {
        // The distances are left alone here, unlike the position.
        measured[0] = INVALID_DOUBLE;
        measured[1] = INVALID_DOUBLE;
        return;
    }
    distance[0] = measureReadingValue(MEASUREREADING_HORIZONTAL, VALUE_LAST_MEASUREMENT);
    // Copies the value just read, so a failed read makes both distances invalid.
    distance[1] = distance[0];
    measured[0] = measureReadingValue(MEASUREREADING_EASTING, VALUE_LAST_MEASUREMENT);
    measured[1] = measureReadingValue(MEASUREREADING_NORTHING, VALUE_LAST_MEASUREMENT);
}
