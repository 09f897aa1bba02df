/*
 * Holds the two base points, the point to project and the result, and computes the foot of that
 * point on the base line. Points enter through setProjectionInput, with their ids set beforehand;
 * checkBaseLine then tests the line and keeps it in the system values, from which loadLastBaseLine
 * can bring it back. The projection reads the base points as they stand. INVALID_DOUBLE marks a
 * missing value throughout, and the calculation passes it on instead of failing.
 */
#include "app/programs/cogo/ProDataC.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/services/ProgramRecordWriters.h"
#include "platform/CoreTypes.h"

namespace
{
// The program's two pi, not the full-precision one.
constexpr double PRODATA_TWO_PI = 6.28318530717958;
// Below this base length the line has no grade.
constexpr double PRODATA_NO_GRADE_LENGTH = 1e-12;

bool proDataValid(double value)
{
    // False for INVALID_DOUBLE, for anything larger and for a value that is no number, since such
    // a comparison never holds.
    return value < INVALID_DOUBLE;
}

// Leaves the id as it is.
void proDataClear(ProInputPointT& point)
{
    point.east = INVALID_DOUBLE;
    point.north = INVALID_DOUBLE;
    point.height = INVALID_DOUBLE;
    point.relativeHeight = 0;
    point.stationRef = FSRecordRefT::empty();
}

bool proDataComplete(const ProInputPointT& point)
{
    return !point.id.isEmpty() && proDataValid(point.east) && proDataValid(point.north) && proDataValid(point.height);
}

// The difference of two values, without value when either has none.
double proDataDiff(double a, double b)
{
    return proDataValid(a) && proDataValid(b) ? a - b : INVALID_DOUBLE;
}
} // namespace

ProDataC::ProDataC() : m_pickPending(0), m_baseLineDefined(0), m_resultRecorded(0)
{
    proDataClear(m_basePoint1);
    proDataClear(m_basePoint2);
    proDataClear(m_projectPoint);
    m_result = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
}

bool ProDataC::setProjectionInput(std::int32_t kind, double east, double north, double height, bool relativeHeight,
                                  std::int32_t stationKey, std::uint8_t stationType)
{
    FSRecordRefT station;
    station.key = stationKey;
    station.type = stationType;
    ProInputPointT* point = nullptr;
    switch (kind)
    {
    case PROJECTION_BASE_POINT_1:
        point = &m_basePoint1;
        point->relativeHeight = relativeHeight ? 1 : 0;
        break;
    case PROJECTION_BASE_POINT_2:
        // Point 1 must already be in, because its height kind and station are what point 2 is
        // compared with. If point 1 is relative to station key 7, a relative point 2 from key 9 is
        // refused; with two absolute heights the keys are not compared. A refusal comes before the
        // coordinates are written.
        point = &m_basePoint2;
        point->relativeHeight = relativeHeight ? 1 : 0;
        point->stationRef = station;
        // Both heights absolute, or both differences from one station.
        if (point->relativeHeight != m_basePoint1.relativeHeight ||
            (point->relativeHeight != 0 && m_basePoint1.stationRef.key != stationKey))
            return false;
        break;
    case PROJECTION_POINT:
        point = &m_projectPoint;
        break;
    default:
        return false;
    }
    point->stationRef = station;
    point->east = east;
    point->north = north;
    point->height = height;
    // Tested before the store, so an incomplete point never reaches the record writers.
    if (!proDataComplete(*point))
        return false;
    // A failed store shows its box in the writer; the point is taken all
    // the same, as the measurement behind it is.
    FSRecordRefT stored;
    if (kind == PROJECTION_POINT)
        storeProjectionPoint(stored, point->id, north, east, height);
    else
        storeProjectionGivenPoint(stored, point->id, north, east, height);
    return true;
}

bool ProDataC::checkBaseLine()
{
    const ProInputPointT& p1 = m_basePoint1;
    const ProInputPointT& p2 = m_basePoint2;
    if (!proDataValid(p1.east) || !proDataValid(p1.north) || !proDataValid(p2.east) || !proDataValid(p2.north))
        return false;
    // Plan distance only: two points above each other have length 0 however far their heights
    // differ.
    const double length = std::sqrt((p1.north - p2.north) * (p1.north - p2.north) +
                                    (p1.east - p2.east) * (p1.east - p2.east));
    // Written so that a length that is no number is refused too.
    if (!(length >= MIN_BASE_LENGTH))
        return false;
    // The result is ignored, so a line that could not be kept is still usable now.
    saveLastBaseLine();
    return true;
}

bool ProDataC::saveLastBaseLine()
{
    // North, east, height for point 1, then the same for point 2; loadLastBaseLine relies on this
    // order.
    const double values[6] = {m_basePoint1.north, m_basePoint1.east, m_basePoint1.height,
                              m_basePoint2.north, m_basePoint2.east, m_basePoint2.height};
    bool ok = true;
    // The write stands before "&& ok", so one failure does not skip the remaining values.
    for (unsigned short i = 0; i < 6; ++i)
        ok = devSetSysValue(static_cast<unsigned short>(LAST_LINE_VALUE + i), values[i], false) == 0 && ok;
    const FixStringT* ids[2] = {&m_basePoint1.id, &m_basePoint2.id};
    const unsigned short textIds[2] = {LAST_LINE_ID_1, LAST_LINE_ID_2};
    for (int i = 0; i < 2; ++i)
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        // An id that cannot be converted is kept as an empty text and makes no failure by itself.
        if (!ids[i]->toNarrow(text, sizeof text))
            text[0] = '\0';
        ok = devSetSysAscii(textIds[i], text) == 0 && ok;
    }
    return ok;
}

// With load false this only tells whether a usable line is kept. With load true the base points
// are changed only after all six values have been read and tested, so a refusal leaves them
// untouched.
bool ProDataC::loadLastBaseLine(bool load)
{
    double values[6] = {};
    bool anyNonZero = false;
    for (unsigned short i = 0; i < 6; ++i)
    {
        double display = 0.0;
        if (devGetSysValue(static_cast<unsigned short>(LAST_LINE_VALUE + i), VALUE_CURRENT, display, values[i]) != 0 ||
            !proDataValid(values[i]) || !std::isfinite(values[i]))
            return false;
        anyNonZero = anyNonZero || values[i] != 0.0;
    }
    // Only lines that passed the line test are kept: shorter ones are from
    // damaged pool files.
    const double length = std::hypot(values[3] - values[0], values[4] - values[1]);
    if (!anyNonZero || !(length >= MIN_BASE_LENGTH))
        return false;
    if (!load)
        return true;
    ProInputPointT* points[2] = {&m_basePoint1, &m_basePoint2};
    const unsigned short textIds[2] = {LAST_LINE_ID_1, LAST_LINE_ID_2};
    for (int i = 0; i < 2; ++i)
    {
        char text[DEV_SYS_TEXT_SIZE] = {};
        // An unreadable id does not stop the load; the coordinates are still taken.
        if (devGetSysAscii(textIds[i], text) != 0)
            text[0] = '\0';
        points[i]->id.assignNarrow(text);
        // For i = 1 this reads values 3, 4 and 5, the north, east and height of point 2.
        points[i]->north = values[3 * i];
        points[i]->east = values[3 * i + 1];
        points[i]->height = values[3 * i + 2];
    }
    return true;
}

bool ProDataC::projectPointOnBaseLine()
{
    // North comes before east here, the reverse of setProjectionInput; both are doubles, so the
    // compiler would not notice a swap.
    projectCoordinatesOnBaseLine(m_projectPoint.north, m_projectPoint.east, m_projectPoint.height, m_result);
    return true;
}

// Example: base line from north 0, east 0, height 10 to north 100, east 0, height 12, and a point
// at north 40, east 5, height 11. Bearing is 0 and grade 0.02, so along is 40, offset 5 (positive
// to the right), the foot north 40, east 0, the line height 10.8 and the height difference 0.2.
bool ProDataC::projectCoordinatesOnBaseLine(double north, double east, double height, ProjectionResultT& out) const
{
    // Cleared first, so missing plan coordinates give a result without values; the return is true
    // in that case too.
    out = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    const ProInputPointT& p1 = m_basePoint1;
    const ProInputPointT& p2 = m_basePoint2;
    if (!proDataValid(p1.east) || !proDataValid(p1.north) || !proDataValid(p2.east) || !proDataValid(p2.north) ||
        !proDataValid(east) || !proDataValid(north))
        return true;
    const double dE12 = p2.east - p1.east;
    const double dN12 = p2.north - p1.north;
    // Clockwise from north, brought into 0 to two pi: a line due west gives -1.5708 from atan2 and
    // 4.7124 here.
    const double bearing = std::fmod(std::atan2(dE12, dN12) + PRODATA_TWO_PI, PRODATA_TWO_PI);
    const double length = std::sqrt(dE12 * dE12 + dN12 * dN12);
    const double heightDiff12 = proDataDiff(p2.height, p1.height);
    // Keeps a length near zero out of the division; the plan results do not depend on the grade.
    const double grade =
        length < PRODATA_NO_GRADE_LENGTH || !proDataValid(heightDiff12) ? INVALID_DOUBLE : heightDiff12 / length;
    const double dE = east - p1.east;
    const double dN = north - p1.north;
    const double s = std::sin(bearing);
    const double c = std::cos(bearing);
    out.along = dE * s + dN * c;
    out.offset = dE * c - dN * s;
    out.footNorth = p1.north + out.along * c;
    out.footEast = p1.east + out.along * s;
    // No grade, no line height and no height difference.
    if (proDataValid(grade) && proDataValid(p1.height))
    {
        // Along may be negative or beyond point 2, and the grade is then extended past the ends of
        // the line. A point without height still gets the line height, only no difference.
        out.lineHeight = p1.height + out.along * grade;
        out.heightDiff = proDataDiff(height, out.lineHeight);
    }
    return true;
}
