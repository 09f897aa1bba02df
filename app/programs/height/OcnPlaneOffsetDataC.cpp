/*
 * Gathers four points with their ids, from a measurement, the point search or direct input, and
 * hands them to the shared plane routines that compute, test and record the result. The first
 * three points define the plane and the fourth is projected onto it. Points and ids are parallel
 * arrays: number n lies at index n - 1 in both. compute comes before storeTask, which passes on
 * the result and distance as they stand.
 */
#include "app/programs/height/OcnPlaneOffsetDataC.h"

#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/programs/cogo/CogoPointChecks.h"
#include "app/programs/cogo/CogoRecords.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/PointIds.h"
#include "app/services/PlaneOffsetCalc.h"
#include "app/services/PointRecords.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short OCNPLANE_TARGET_E = 81;
constexpr unsigned short OCNPLANE_TARGET_N = 82;
constexpr unsigned short OCNPLANE_TARGET_H = 83;
constexpr std::size_t OCNPLANE_NARROW = 64;

} // namespace

OcnPlaneOffsetDataC::OcnPlaneOffsetDataC() : m_distance(INVALID_DOUBLE)
{}

CoordPointC& OcnPlaneOffsetDataC::point(int number)
{
    // Numbers 1 to 4 map to indexes 0 to 3; 0 or 5 gives the result instead of running off the
    // array. pointId falls back the same way, so a point and its id stay paired.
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
    // The check takes references, so with easting 500, northing 200 and no height all three turn
    // missing, and the point is overwritten with missing values rather than with half a position.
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

bool OcnPlaneOffsetDataC::setInputPoint(int number, double easting, double northing, double height,
                                        std::int32_t source)
{
    if (number < 1 || number > POINT_COUNT)
        return false;
    CoordPointC& point = m_points[number - 1];
    point.setEast(easting);
    point.setNorth(northing);
    point.setHeight(height);
    point.setTag(source);
    return true;
}

bool OcnPlaneOffsetDataC::compute()
{
    // The routine the coordinate-geometry plane task computes with too.
    return computePlaneOffset(m_points[0], m_points[1], m_points[2], m_points[3], m_result, m_distance, m_axis,
                              m_lastTest);
}

bool OcnPlaneOffsetDataC::areAllPointsIdentical() const
{
    // The COGO plane task's test, one function for both.
    return cogoPlanePointsCoincide({&m_points[0], &m_points[1], &m_points[2], &m_points[3]});
}

// Pointers go out so that the shared rule can clear points and ids in place. Point 4 is left out:
// it may lie on a plane point.
bool OcnPlaneOffsetDataC::checkDistinctPoints()
{
    // The COGO plane task's rule, one function for both.
    return cogoCheckDistinctPlanePoints({&m_points[0], &m_points[1], &m_points[2]}, {&m_ids[0], &m_ids[1], &m_ids[2]});
}

bool OcnPlaneOffsetDataC::takePickedPoint(int number)
{
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    std::int32_t source = 0;
    FixStringT id;
    m_lookup.takeResult(&id);
    const FSRecordRefT ref = m_lookup.readFoundPoint();
    if (!ref.isValid())
        return false;
    char recordId[OCNPLANE_NARROW] = {};
    // The record's own id replaces the text from the search, but only when the record could be
    // read.
    if (readPointRecord(ref, recordId, &easting, &northing, &height, nullptr, nullptr, &source, false))
        id.assignNarrow(recordId);
    const bool plan = isValidDouble(easting) && isValidDouble(northing);
    // The plane is computed in space, so points 1 to 4 need a height; with another number, such as
    // 0, easting and northing are enough.
    const bool inputPoint = number >= 1 && number <= POINT_COUNT;
    if (!plan || (inputPoint && !isValidDouble(height)))
    {
        COGOBadCrdDlgC box;
        box.run();
        return false;
    }
    if (!id.isEmpty())
    {
        // For a number outside 1 to 4 the id goes to the result, while setInputPoint refuses the
        // coordinates.
        pointId(number).assign(id);
        setInputPoint(number, easting, northing, height, source);
    }
    return true;
}

bool OcnPlaneOffsetDataC::findFixedPoint(const FixStringT& pointId, FSRecordRefT& found)
{
    m_work[1].assign(pointId);
    return cogoFindFixedPoint(pointId, found, &m_work[0]);
}

// The writers are the coordinate-geometry tasks', shared with the COGO
// program.
bool OcnPlaneOffsetDataC::storeTask()
{
    return cogoRecordPlaneOffset(m_ids[0], m_ids[1], m_ids[2], m_ids[3], m_resultId, m_points[3], m_result,
                                 m_distance);
}
