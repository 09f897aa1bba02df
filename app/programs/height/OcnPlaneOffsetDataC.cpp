#include "app/programs/height/OcnPlaneOffsetDataC.h"

#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short OCNPLANE_TARGET_E = 81;
constexpr unsigned short OCNPLANE_TARGET_N = 82;
constexpr unsigned short OCNPLANE_TARGET_H = 83;
} // namespace

OcnPlaneOffsetDataC::OcnPlaneOffsetDataC() : m_distance(INVALID_DOUBLE)
{}

CoordPointC& OcnPlaneOffsetDataC::point(int number)
{
    return number >= 1 && number <= POINT_COUNT ? m_points[number - 1] : m_result;
}

FixStringT& OcnPlaneOffsetDataC::pointId(int number)
{
    return number >= 1 && number <= POINT_COUNT ? m_ids[number - 1] : m_resultId;
}

bool OcnPlaneOffsetDataC::takeMeasuredPoint(int number)
{
    if (number < 1 || number > POINT_COUNT)
        return false;
    double display = 0.0;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    // Read as they are: a missing value is caught by the check below.
    devGetSysValue(OCNPLANE_TARGET_E, VALUE_CURRENT, display, easting);
    devGetSysValue(OCNPLANE_TARGET_N, VALUE_CURRENT, display, northing);
    devGetSysValue(OCNPLANE_TARGET_H, VALUE_CURRENT, display, height);
    const bool complete = checkPointCoordinates(easting, northing, height);
    CoordPointC& target = m_points[number - 1];
    target.setEast(easting);
    target.setNorth(northing);
    target.setHeight(height);
    target.setTag(SOURCE_MEASURED);
    return complete;
}

bool OcnPlaneOffsetDataC::checkPointCoordinates(double& easting, double& northing, double& height)
{
    if (isValidDouble(easting) && isValidDouble(northing) && isValidDouble(height))
        return true;
    easting = INVALID_DOUBLE;
    northing = INVALID_DOUBLE;
    height = INVALID_DOUBLE;
    devBeepAlarm();
    return false;
}
