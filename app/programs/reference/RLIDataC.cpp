/*
 * Keeps the shared state of the line or arc being worked on and moves points between it and the
 * job. A point comes in from a job record or from typed values and is stored as a line or arc
 * record chosen by the program's sub-id, which must therefore be set before a store. Reductions
 * against the line go through the geometry state, so the line has to be defined first. The radius
 * and distance checks work on the points already held here.
 */
#include "app/programs/reference/RLIDataC.h"

#include <cmath>
#include <cstring>
#include <new>

#include "app/framework/DevFacade.h"
#include "app/programs/reference/RefArcStakeSeries.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RLIDATA_JOB_TEXT = 913;
// The running point id (system text 11).
constexpr std::int32_t RLIDATA_ID_MODE = 0;
// Two centre distances that differ by less than twice this are one radius.
constexpr double RLIDATA_RADIUS_TOLERANCE = 0.002;

// Infinity and NaN fail here too, so an overflowed product counts as no value.
bool rliHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// At most 17 characters and the terminator.
void rliCopy(char (&to)[RLICoordPointC::TEXT_SIZE], const char* from)
{
    // n is at most 17, so the memset clears at least one byte and ends the text; an id of 5
    // characters is followed by 13 zeros.
    const std::size_t n = from != nullptr ? strnlen(from, sizeof to - 1) : 0;
    std::memcpy(to, from != nullptr ? from : "", n);
    std::memset(to + n, 0, sizeof to - n);
}

double rliDistance(const RLICoordPointC& a, const RLICoordPointC& b)
{
    return std::hypot(b.easting - a.easting, b.northing - a.northing);
}

bool rliIndex(int i)
{
    return i >= 0 && i < RLIDataC::POINT_COUNT;
}

// Serves both given-point record types, which share these setters. The point's code and source are
// not handed to the record.
template <class RecordT>
bool rliStore(const RLIDataC& data, const RLICoordPointC& point)
{
    RecordT record;
    refFillRecordHead(record, data);
    record.setPointId(point.id);
    record.setEasting(point.easting);
    record.setNorthing(point.northing);
    record.setHeight(point.height);
    return record.store();
}
} // namespace

RLIDataC* RLIDataC::s_instance = nullptr;

RLIDataC* RLIDataC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new (std::nothrow) RLIDataC();
    return s_instance;
}

void RLIDataC::release()
{
    // Pointers handed out earlier dangle after this, such as the m_data a base point dialog keeps
    // from its constructor, so the dialogs must be gone first.
    delete s_instance;
    s_instance = nullptr;
}

RLIDataC::RLIDataC()
    : gridAlongStart(INVALID_DOUBLE), gridAlongStep(INVALID_DOUBLE), gridOffsetStep(INVALID_DOUBLE),
      m_lineLength(INVALID_DOUBLE), segmentValues{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      arcStakeLast(INVALID_DOUBLE)
{
    for (RLICoordPointC& point : points)
        point.clear();
    station.clear();
    setStakeMode(REF_ARC_END);
}

void RLIDataC::setStakeMode(std::int32_t mode)
{
    stakeMode = refArcDistributionMode(mode);
    stakeText.loadText(refArcDistributionText(stakeMode));
}

const char* RLIDataC::stakeKeyword() const
{
    return refArcDistributionKeyword(stakeMode);
}

void RLIDataC::loadJobAndStation()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(RLIDATA_JOB_TEXT, job) != 0)
        job[0] = '\0';
    rliCopy(jobName, job);
    station.clear();
}

bool RLIDataC::readPoint(int index, const FSRecordRefT& ref, bool enabled)
{
    if (!rliIndex(index))
        return false;
    RLICoordPointC& point = points[index];
    // Emptied before the record is tried, so a failed read cannot leave the previous point in
    // place.
    point.clear();
    if (enabled && ref.isValid())
    {
        char id[RLICoordPointC::TEXT_SIZE] = {};
        char code[RLICoordPointC::TEXT_SIZE] = {};
        double e = INVALID_DOUBLE;
        double n = INVALID_DOUBLE;
        double h = INVALID_DOUBLE;
        std::int32_t source = 0;
        if (readPointRecord(ref, id, &e, &n, &h, nullptr, code, &source, false))
        {
            rliCopy(point.id, id);
            rliCopy(point.code, code);
            point.easting = e;
            point.northing = n;
            point.height = h;
            point.source = source;
        }
    }
    // A point of the line or arc needs its plan position.
    if (!point.isPlanValid())
    {
        // The record may have given an id, code or height without a plan position; they go too.
        point.clear();
        return false;
    }
    ArePointSelectedDlgC box;
    box.run();
    return true;
}

bool RLIDataC::reduceLinePoint(const FSRecordRefT& ref, bool enabled)
{
    // Reset first so that a refused or unreadable record does not leave the last point's reduction
    // behind.
    pointAlong = INVALID_DOUBLE;
    pointOffset = INVALID_DOUBLE;
    pointHeightDiff = INVALID_DOUBLE;
    double e = INVALID_DOUBLE;
    double n = INVALID_DOUBLE;
    double h = INVALID_DOUBLE;
    if (!enabled || !ref.isValid() || !readPointRecord(ref, nullptr, &e, &n, &h, nullptr, nullptr, nullptr, false))
        return false;
    ArePointSelectedDlgC box;
    box.run();
    lineOffsetsOfPoint(points[0], e, n);
    lineHeightOfPoint(points[0], points[1], h);
    pointOffset = getLineOffset();
    pointAlong = getLineAlong();
    pointHeightDiff = getLineHeightDiff();
    // Staking out by along and offset needs both; a height alone gives no
    // plan target.
    return rliHas(pointAlong) && rliHas(pointOffset);
}

bool RLIDataC::storeProposing(int index)
{
    const RLICoordPointC& point = points[index];
    // An id longer than a record's text is refused, never cut.
    if (strnlen(point.id, sizeof point.id) > POINT_ID_MAX_LENGTH)
        return false;
    bool stored = false;
    if (m_appSubId == SUB_ID_LINE)
        stored = rliStore<FSRefLineGivenPointC>(*this, point);
    else if (m_appSubId == SUB_ID_ARC)
        stored = rliStore<FSRefArcGivenPointC>(*this, point);
    if (!stored)
        return false;
    // The next id offered; the stored point keeps its own. Proposed only
    // once the point is in the job, so a failed store changes nothing.
    FixStringT next;
    next.assignNarrow(point.id);
    incrementPointIdString(next, false);
    checkDoublePointId(next, RLIDATA_ID_MODE, true, false);
    return true;
}

bool RLIDataC::storeGivenPoint(int index)
{
    if (!rliIndex(index))
        return false;
    return storeProposing(index);
}

bool RLIDataC::storeEnteredPoint(int index, const FixStringT& id, double easting, double northing, double height,
                                 std::int32_t pointClass)
{
    // The sub-id is tested before the point is touched; after the assignments below, a failed
    // store leaves the entered values in the point.
    if (!rliIndex(index) || (m_appSubId != SUB_ID_LINE && m_appSubId != SUB_ID_ARC))
        return false;
    // An id with a character the record cannot hold is refused, not cut.
    char narrow[FixStringT::MAX_LENGTH + 1] = {};
    if (!id.toNarrow(narrow, sizeof narrow))
        return false;
    RLICoordPointC& point = points[index];
    rliCopy(point.id, narrow);
    rliCopy(point.code, "");
    point.easting = easting;
    point.northing = northing;
    point.height = height;
    point.source = pointClass;
    return storeProposing(index);
}

// Moves id on twice: from 7, with 8 and 9 free, the point gets 8 and id ends at 9.
int RLIDataC::assignNextPointId(FixStringT& id, RLICoordPointC& point)
{
    incrementPointIdString(id, false);
    checkDoublePointId(id, RLIDATA_ID_MODE, false, false);
    char narrow[FixStringT::MAX_LENGTH + 1] = {};
    if (!id.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    rliCopy(point.id, narrow);
    return proposeNextPointId(id);
}

int RLIDataC::proposeNextPointId(FixStringT& id)
{
    incrementPointIdString(id, false);
    checkDoublePointId(id, RLIDATA_ID_MODE, true, false);
    return 1;
}

double RLIDataC::setArcProduct(double a, double b)
{
    const double product = a * b;
    // The factors are tested as well as the product, because INVALID_DOUBLE times 0 is 0 and would
    // pass for a length.
    arcStakeValues[4] = rliHas(a) && rliHas(b) && rliHas(product) ? product : INVALID_DOUBLE;
    return arcStakeValues[4];
}

bool RLIDataC::firstTwoPointsApart() const
{
    // Does not test for missing coordinates, so both points need a plan position. A distance of
    // exactly MIN_APART is enough here, while pointsApart asks for more.
    return rliDistance(points[0], points[1]) >= MIN_APART;
}

bool RLIDataC::pointsApart(int i, int j) const
{
    if (!rliIndex(i) || !rliIndex(j) || !points[i].isPlanValid() || !points[j].isPlanValid())
        return false;
    return rliDistance(points[i], points[j]) > MIN_APART;
}

bool RLIDataC::threePointsApart(int i, int j, int k) const
{
    // All three pairs count: two points can each lie far from the third and still coincide.
    return pointsApart(i, j) && pointsApart(i, k) && pointsApart(j, k);
}

double RLIDataC::radiusToPoint(int which)
{
    // Another index gives 0, a missing point INVALID_DOUBLE; either way the former radius is
    // overwritten.
    if (which != 1 && which != 2)
        m_radius = 0.0;
    else if (!points[0].isPlanValid() || !points[which].isPlanValid())
        m_radius = INVALID_DOUBLE;
    else
        m_radius = rliDistance(points[0], points[which]);
    return m_radius;
}

bool RLIDataC::radiusFromCentre()
{
    if (!points[0].isPlanValid() || !points[1].isPlanValid() || !points[2].isPlanValid())
        return false;
    const double toStart = rliDistance(points[0], points[1]);
    const double toEnd = rliDistance(points[0], points[2]);
    m_radius = (toStart + toEnd) / 2.0;
    // The mean lies halfway, so its gap to one distance is half the difference of both: 10.000 and
    // 10.003 give 10.0015 and a gap of 0.0015, accepted; 10.000 and 10.005 give a gap of 0.0025,
    // refused. The mean stays in m_radius even then.
    return std::fabs(m_radius - toStart) < RLIDATA_RADIUS_TOLERANCE;
}
