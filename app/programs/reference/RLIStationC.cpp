/*
 * Reads the station's coordinates from three system values, each on its own, so one may be missing
 * alone.
 */
#include "app/programs/reference/RLIStationC.h"

#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short STATION_EASTING = 84;
constexpr unsigned short STATION_NORTHING = 85;
constexpr unsigned short STATION_HEIGHT = 86;
} // namespace

void RLIStationC::clear()
{
    // Resets id, code and source, which the reads below do not touch.
    RLICoordPointC::clear();
    easting = devGetSysValueOr(STATION_EASTING, INVALID_DOUBLE);
    northing = devGetSysValueOr(STATION_NORTHING, INVALID_DOUBLE);
    height = devGetSysValueOr(STATION_HEIGHT, INVALID_DOUBLE);
}
