/*
 * Keeps the state the Road 2D dialogs share and does the arithmetic and storage on it. Points come
 * from system values, the length and centre of the element are computed from them and the radius,
 * and each store method copies its fields into a fieldbook record that one common path stamps and
 * writes. Missing numbers are held as INVALID_DOUBLE. Several calculations also write
 * elementLength, so the order of calls decides which length is held.
 */
#include "app/programs/roads/road2d/Road2DDataT.h"

#include <cmath>
#include <cstdio>

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/GmpGeometry.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSR2dChainEnterC.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSR2dMerEnterC.h"
#include "app/storage/FSR2dSpiralEnterC.h"
#include "app/storage/FSR2dStakeEnterC.h"
#include "app/storage/FSTypes.h"

namespace
{
// The curve code's own constants.
constexpr double ROAD2D_PI = 3.14159265358979;
constexpr double ROAD2D_TWO_PI = 6.28318530717958;
constexpr double ROAD2D_HALF_PI = 1.570796326794895;
constexpr double ROAD2D_MIN_LENGTH = 0.01;
constexpr double ROAD2D_BAND_LOW = 0.99999;
constexpr double ROAD2D_BAND_HIGH = 1.00001;
constexpr double ROAD2D_RANGE_TOLERANCE = 1e-12;
constexpr unsigned short ROAD2D_SERIAL_RECORDS = 76;
constexpr unsigned short ROAD2D_JOB_TEXT = 913;
constexpr unsigned short ROAD2D_STATION_TEXT = 912;
constexpr unsigned short ROAD2D_TARGET[3] = {81, 82, 83};
constexpr unsigned short ROAD2D_STATION[3] = {84, 85, 86};
constexpr unsigned short ROAD2D_INSTRUMENT_HEIGHT = 88;

bool road2dValid(double v)
{
    return v < INVALID_DOUBLE;
}

bool road2dPlanValid(const Road2DPointT& p)
{
    return road2dValid(p.east) && road2dValid(p.north);
}

double road2dRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 0)
        return INVALID_DOUBLE;
    return value;
}

double road2dReadRetry(unsigned short id)
{
    const double value = getCurrentValueRetried(id);
    return road2dValid(value) ? value : INVALID_DOUBLE;
}

// Every entry: time stamp, program 96 and sub-id 1, unflagged, in the
// current job; nothing while records go to the serial interface.
bool road2dStore(FSFieldbookItemC& record)
{
    if (devGetStatusOr(ROAD2D_SERIAL_RECORDS, 0) != 0)
        return true;
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(ROAD2D_JOB_TEXT, job) != 0)
        job[0] = '\0';
    return storeRoad2DRecord(record, job);
}

void road2dDirectionWord(const Road2DDataT& data, char (&out)[FS_TEXT_CAPACITY])
{
    FixStringT word;
    word.loadText(data.curveDirection != 0 ? Road2DDataT::TEXT_RIGHT_HAND : Road2DDataT::TEXT_LEFT_HAND);
    narrowRoad2DText(word, out);
}
} // namespace

bool storeRoad2DRecord(FSFieldbookItemC& record, const char* job)
{
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(Road2DDataT::PROGRAM_CODE);
    record.setAppSubId(Road2DDataT::SUB_ID);
    record.setFlag(false);
    record.setJobName(job);
    if (record.store())
        return true;
    // The box is shown here, so callers only have to stop on false.
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

void narrowRoad2DText(const FixStringT& text, char (&out)[FS_TEXT_CAPACITY])
{
    // A failed conversion gives an empty text rather than a partial one.
    if (!text.toNarrow(out, sizeof out))
        out[0] = '\0';
}

void Road2DDataT::clear()
{
    // Only texts and the pending point choice are emptied here; the numbers are left to reset().
    for (FixStringT& text : pointIds)
        text.clear();
    for (FixStringT& text : stakeTexts)
        text.clear();
    stationId.clear();
    for (FixStringT& text : spareTexts)
        text.clear();
    pointBeingTaken = ROAD2D_POINT_NONE;
}

void Road2DDataT::reset()
{
    // One free id serves as the suggestion for all four points. Element kind and curve direction
    // are not touched, so they survive a reset.
    setNextFreePointId(pointIds[ID_START], 0, false);
    pointIds[ID_END] = pointIds[ID_START];
    pointIds[ID_LOCATED] = pointIds[ID_START];
    pointIds[ID_STAKE] = pointIds[ID_START];
    elementLength = INVALID_DOUBLE;
    locatedOffset = INVALID_DOUBLE;
    locatedDistance = INVALID_DOUBLE;
    locatedHeight = INVALID_DOUBLE;
    startPoint.clear();
    endPoint.clear();
    locatedPoint.clear();
    stakePoint.clear();
    chordCentre.east = INVALID_DOUBLE;
    chordCentre.north = INVALID_DOUBLE;
    arcCentreEast = INVALID_DOUBLE;
    arcCentreNorth = INVALID_DOUBLE;
    station.east = INVALID_DOUBLE;
    station.north = INVALID_DOUBLE;
    targetEast = INVALID_DOUBLE;
    targetNorth = INVALID_DOUBLE;
    startChainage = 0.0;
    stakeStartChainage = 0.0;
    stakeHeight = 0.0;
    leftOffset = 0.0;
    rightOffset = 0.0;
    chainageInterval = 0.0;
    radius = 0.0;
    askOutOfRange = 1;
    stakeCentre = 0;
    startCoordSource = SOURCE_OTHER;
    endCoordSource = SOURCE_OTHER;
    locatedCoordSource = SOURCE_OTHER;
    arcChoice = 0;
}

Road2DPointT* Road2DDataT::point(std::int32_t which)
{
    switch (which)
    {
    case ROAD2D_POINT_START:
        return &startPoint;
    case ROAD2D_POINT_END:
        return &endPoint;
    case ROAD2D_POINT_LOCATED:
        return &locatedPoint;
    default:
        return nullptr;
    }
}

FixStringT* Road2DDataT::idBeingTaken()
{
    // The stake id has no case here; a value outside the three gives null, which callers must
    // expect.
    switch (pointBeingTaken)
    {
    case ROAD2D_POINT_START:
        return &pointIds[ID_START];
    case ROAD2D_POINT_END:
        return &pointIds[ID_END];
    case ROAD2D_POINT_LOCATED:
        return &pointIds[ID_LOCATED];
    default:
        return nullptr;
    }
}

bool Road2DDataT::readTargetPoint(std::int32_t which)
{
    Road2DPointT* p = point(which);
    if (p == nullptr)
        return false;
    // Values that cannot be read are set as INVALID_DOUBLE, so true means the point exists in this
    // record, not that its coordinates are valid.
    p->set(road2dRead(ROAD2D_TARGET[0]), road2dRead(ROAD2D_TARGET[1]), road2dRead(ROAD2D_TARGET[2]));
    return true;
}

bool Road2DDataT::readStation()
{
    char id[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(ROAD2D_STATION_TEXT, id) != 0)
        id[0] = '\0';
    // Each part fails by itself: the id becomes empty, a number INVALID_DOUBLE, and the result is
    // true either way.
    stationId.assignNarrow(id);
    station.set(road2dReadRetry(ROAD2D_STATION[0]), road2dReadRetry(ROAD2D_STATION[1]),
                road2dReadRetry(ROAD2D_STATION[2]));
    instrumentHeight = road2dReadRetry(ROAD2D_INSTRUMENT_HEIGHT);
    return true;
}

bool Road2DDataT::isElementValid()
{
    switch (elementKind)
    {
    case ROAD2D_STRAIGHT:
    {
        // For a straight this check also refreshes elementLength; the curve and spiral branch only
        // compares the points and leaves radius and length untested.
        const double length = computeElementLength();
        return road2dValid(length) && length > ROAD2D_MIN_LENGTH;
    }
    case ROAD2D_CURVE:
    case ROAD2D_SPIRAL:
        return road2dPlanValid(startPoint) && road2dPlanValid(endPoint) &&
               planDistance(startPoint.east, startPoint.north, endPoint.east, endPoint.north) > ROAD2D_MIN_LENGTH;
    default:
        return false;
    }
}

double Road2DDataT::computeElementLength()
{
    if (elementKind == ROAD2D_SPIRAL)
        return elementLength;
    if (elementKind != ROAD2D_STRAIGHT && elementKind != ROAD2D_CURVE)
        return INVALID_DOUBLE;
    if (!road2dPlanValid(startPoint) || !road2dPlanValid(endPoint))
    {
        elementLength = INVALID_DOUBLE;
        return elementLength;
    }
    const double chord = planDistance(startPoint.east, startPoint.north, endPoint.east, endPoint.north);
    if (elementKind == ROAD2D_STRAIGHT)
    {
        elementLength = chord;
        return elementLength;
    }
    // Half the chord over the radius is the sine of half the central angle: chord 100 and radius
    // 100 give 0.5, an angle of 1.0472 and a length of 104.72. The arcsine limits this to an arc
    // of at most a semicircle.
    double w = chord / radius * 0.5;
    // Rounding may push a semicircle just past 1, where asin fails: chord 100 with radius 49.9999
    // gives 1.000002 and is taken as 1. The range test further down is negated so that a NaN from
    // 0 / 0 also ends as INVALID_DOUBLE.
    if (w > ROAD2D_BAND_LOW && w < ROAD2D_BAND_HIGH)
        w = 1.0;
    else if (w > -ROAD2D_BAND_HIGH && w < -ROAD2D_BAND_LOW)
        w = -1.0;
    // Beyond the band (a radius of 0 too) no circle joins the points.
    if (!(w <= 1.0 && w >= -1.0))
        elementLength = INVALID_DOUBLE;
    else
        elementLength = 2.0 * std::asin(w) * radius;
    return elementLength;
}

double Road2DDataT::computeArcCentre()
{
    // A negative radius puts the centre on the other side of the chord, which makes the same
    // formulas yield the long arc.
    const double r = arcChoice == ARC_LONG ? -radius : radius;
    // This call sets elementLength back to the short arc, so a repeated call does not build on a
    // long one.
    const double length = computeElementLength();
    if (!road2dValid(length))
        return elementLength;
    const double theta = length / r;
    const double t = (ROAD2D_PI - theta) * 0.5;
    const double b =
        std::fmod(std::atan2(startPoint.east - endPoint.east, startPoint.north - endPoint.north) + ROAD2D_TWO_PI,
                  ROAD2D_TWO_PI);
    double a = 0.0;
    if (curveDirection == 1)
        a = b + t;
    else if (curveDirection == 0)
        a = b - t;
    else
        return elementLength;
    // The bearing b points from the end to the start, so half a turn is added. Start (0, 0), end
    // 100 north, radius 100, right-hand: the centre falls at east 86.6, north 50; for the long arc
    // at east -86.6, north 50.
    a += ROAD2D_PI;
    arcCentreEast = startPoint.east + r * std::sin(a);
    arcCentreNorth = startPoint.north + r * std::cos(a);
    double phi2 = std::atan2(endPoint.east - arcCentreEast, endPoint.north - arcCentreNorth);
    double phi1 = std::atan2(startPoint.east - arcCentreEast, startPoint.north - arcCentreNorth);
    if (phi2 < 0.0)
        phi2 += ROAD2D_TWO_PI;
    if (phi1 < 0.0)
        phi1 += ROAD2D_TWO_PI;
    // Clockwise sweep from start to end about the centre, brought into one turn; a left-hand curve
    // takes the rest of the circle. The long arc of the example sweeps 300 degrees, a length of
    // 523.6.
    double d = phi2 - phi1;
    if (d < 0.0)
        d += ROAD2D_TWO_PI;
    if (curveDirection == 0)
        d = ROAD2D_TWO_PI - d;
    elementLength = radius * d;
    return elementLength;
}

void Road2DDataT::computeChordCentre()
{
    const double c = planDistance(startPoint.east, startPoint.north, endPoint.east, endPoint.north);
    const double r = std::fabs(radius);
    // Half the central angle. The small addend prevents a division by zero for radius 0 and keeps
    // the ratio of an exact semicircle below 1.
    const double h = std::asin(c / (2.0 * r + 1e-9));
    double a = std::atan2(endPoint.east - startPoint.east, endPoint.north - startPoint.north);
    if (a < 0.0)
        a += ROAD2D_TWO_PI;
    // The radius is entered positive with the direction beside it: a
    // left-hand curve has its centre left of the chord (the sign alone
    // would put every entered curve's centre on the right).
    const bool rightOfChord = (radius > 0.0) == (curveDirection != 0);
    // The centre lies a quarter turn less h from the chord: heading north over 100 with radius
    // 100, h is 30 degrees, so right-hand looks along 60 and left-hand along 300 degrees.
    double direction = rightOfChord ? (ROAD2D_HALF_PI - h) + a : (a + h) - ROAD2D_HALF_PI;
    if (direction < 0.0)
        direction += ROAD2D_TWO_PI;
    chordCentre.east = startPoint.east + r * std::sin(direction);
    chordCentre.north = startPoint.north + r * std::cos(direction);
    chordCentre.height = startPoint.height;
}

bool Road2DDataT::isLocatedOutOfRange() const
{
    if (!road2dValid(locatedChainage))
        return false;
    // A missing length shrinks the range to the start chainage alone. With start 100 and length 50
    // the range is 100 to 150, and only its lower end has the tolerance.
    const double length = road2dValid(elementLength) ? elementLength : 0.0;
    return locatedChainage - startChainage < -ROAD2D_RANGE_TOLERANCE || locatedChainage > startChainage + length;
}

bool Road2DDataT::applyOutOfRange()
{
    // True means the question is still to be put; otherwise the earlier answer is applied and a
    // chainage not to be kept is cleared.
    if (askOutOfRange != 0)
        return true;
    if (keepOutOfRange == 0)
        locatedChainage = INVALID_DOUBLE;
    return false;
}

bool Road2DDataT::storeChainageEntry()
{
    FSR2dChainEnterC record;
    char start[FS_TEXT_CAPACITY] = {};
    char end[FS_TEXT_CAPACITY] = {};
    narrowRoad2DText(pointIds[ID_START], start);
    narrowRoad2DText(pointIds[ID_END], end);
    record.setChainage(startChainage);
    record.setText1(start);
    record.setText2(end);
    return road2dStore(record);
}

bool Road2DDataT::storeLocatedPoint()
{
    FSR2dMerEnterC record;
    char id[FS_TEXT_CAPACITY] = {};
    narrowRoad2DText(pointIds[ID_LOCATED], id);
    record.setPointId(id);
    record.setChainage(locatedChainage);
    record.setValue1(locatedExtra);
    record.setValue2(locatedOffset);
    record.setValue3(locatedDistance);
    record.setValue4(locatedHeight);
    return road2dStore(record);
}

bool Road2DDataT::storeStakeEntry()
{
    FSR2dStakeEnterC record;
    record.setChainage(stakeStartChainage);
    record.setStakeValue2(leftOffset);
    record.setStakeValue3(rightOffset);
    record.setStakeValue4(chainageInterval);
    record.setStakeValue5(stakeHeight);
    return road2dStore(record);
}

bool Road2DDataT::storeCurveEntry()
{
    FSR2dCurveEnterC record;
    char word[FS_TEXT_CAPACITY] = {};
    // The side is stored as a loaded text, not as the number held in curveDirection.
    road2dDirectionWord(*this, word);
    record.setValue(radius);
    record.setText(word);
    return road2dStore(record);
}

bool Road2DDataT::storeSpiralEntry()
{
    FSR2dSpiralEnterC record;
    char word[FS_TEXT_CAPACITY] = {};
    road2dDirectionWord(*this, word);
    record.setValue1(radius);
    record.setValue2(spiralParameter);
    record.setValue3(elementLength);
    record.setText(word);
    return road2dStore(record);
}

bool Road2DDataT::azimuthDistance(const Road2DPointT& p1, const Road2DPointT& p2, double& azimuth, double& distance)
{
    return azimuthAndDistance(p1.east, p1.north, p2.east, p2.north, &azimuth, &distance) == 1;
}

void Road2DDataT::angleAtCentre(const Road2DPointT& start, const Road2DPointT& centre, const Road2DPointT& located,
                                double& angle)
{
    double a1 = 0.0;
    double a3 = 0.0;
    double d = 0.0;
    // On failure the angle keeps the caller's value, so it must be set beforehand.
    if (!azimuthDistance(centre, start, a1, d) || !azimuthDistance(centre, located, a3, d))
        return;
    // The half turn added before and removed after normalising brings the difference into -pi to
    // pi: azimuths 6.1 and 0.2 differ by -5.9, which becomes 0.383 rather than nearly a full turn
    // back.
    double turn = a3 - a1 + GMP_PI;
    normalizeAngle(turn);
    angle = turn - GMP_PI;
}

std::int32_t Road2DDataT::coordSourceOfItemType(std::int32_t itemType)
{
    // Both fixed point types share one source; an unlisted type is reported as SOURCE_OTHER.
    switch (itemType)
    {
    case FS_ITEM_FIXED_POINT:
    case FS_ITEM_UGT_FIXED_POINT:
        return SOURCE_FIXED;
    case FS_ITEM_MEASUREMENT:
        return SOURCE_MEASURED;
    case FS_ITEM_STATION:
        return SOURCE_STATION;
    default:
        return SOURCE_OTHER;
    }
}
