/*
 * Relates points to a road axis in both directions: projectPoint turns a coordinate into chainage,
 * offset and height difference, while stakeRoadValues turns the current station into a design
 * point and compares a measurement with it. Plan geometry comes from the horizontal path, heights
 * from the vertical path or a fixed height, and the slope methods build on these results. The
 * horizontal path's current segment is shared state: a search starts from it and moves it, so one
 * call influences where the next one begins. loadStationPosition and loadFaceFlag must run before
 * the polar values are wanted. Missing values travel through as INVALID_DOUBLE.
 */
#include "app/programs/roads/alignment/AlignmentC.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/services/GmpGeometry.h"
#include "app/services/MeasuredValues.h"

namespace
{
// Smaller changes of start chainage or interval count as the same value and keep the station
// index.
constexpr double ALIGNMENT_STEP_CHANGE = 0.0001;
// Tolerance at both ends of the road, so that rounding at the very first or last point does not
// report it as outside.
constexpr double ALIGNMENT_BEYOND_ENDS = 0.001;
constexpr double ALIGNMENT_ON_CENTRE_LINE = 0.000001;
constexpr unsigned short ALIGNMENT_VALUE_HZ = 21;
constexpr unsigned short ALIGNMENT_VALUE_V = 22;
constexpr unsigned short ALIGNMENT_VALUE_STATION_EASTING = 84;
constexpr unsigned short ALIGNMENT_VALUE_STATION_NORTHING = 85;
constexpr unsigned short ALIGNMENT_STATUS_FACE = 121;

// A missing operand gives a missing result. Without the check, subtracting from INVALID_DOUBLE
// would yield a huge number that could pass for a value.
double alignmentDifference(double a, double b)
{
    return isRoadNumber(a) && isRoadNumber(b) ? roadNumberOrInvalid(a - b) : INVALID_DOUBLE;
}

double alignmentLength2(double a, double b)
{
    return isRoadNumber(a) && isRoadNumber(b) ? roadNumberOrInvalid(std::sqrt(a * a + b * b)) : INVALID_DOUBLE;
}

double alignmentSystemValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueRetry(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return roadNumberOrInvalid(value);
}

// Only x and y are cleared; a height already in the point stays. Null is accepted because the
// output point of projectPoint is optional.
void alignmentClearPlan(GmpPointC* point)
{
    if (point != nullptr)
    {
        point->setX(INVALID_DOUBLE);
        point->setY(INVALID_DOUBLE);
    }
}
} // namespace

AlignmentC::AlignmentC()
{
    m_horizontalPath.setPathKind(PATH_HORIZONTAL);
    m_verticalPath.setPathKind(PATH_VERTICAL);
}

AlignmentC::~AlignmentC()
{
    m_horizontalPath.clear();
    m_verticalPath.clear();
}

// A new start restarts the station count, since the index counts intervals from the old start.
// With start 100, interval 20 and index 3 the station is 160; a new start of 200 gives 200, not
// 260. A change of 0.00005 keeps the index, and so does setting an invalid start.
void AlignmentC::setStartChainage(double chainage)
{
    const bool bothValid = isValidDouble(m_startChainage) && isValidDouble(chainage);
    if (bothValid && std::fabs(m_interval) > ALIGNMENT_STEP_CHANGE && std::fabs(chainage - m_startChainage) > ALIGNMENT_STEP_CHANGE)
        m_stationIndex = 0.0;
    else if (!isValidDouble(m_startChainage) && isValidDouble(chainage))
        m_stationIndex = 0.0;
    m_startChainage = chainage;
}

// The same rule applies to the interval: index 3 means 60 past the start at interval 20 but would
// jump to 75 at interval 25, so the count restarts. An interval of practically zero does not reset
// it.
void AlignmentC::setInterval(double interval)
{
    const bool bothValid = isValidDouble(m_interval) && isValidDouble(interval);
    if (bothValid && std::fabs(interval) > ALIGNMENT_STEP_CHANGE && std::fabs(interval - m_interval) > ALIGNMENT_STEP_CHANGE)
        m_stationIndex = 0.0;
    else if (!isValidDouble(m_interval) && isValidDouble(interval))
        m_stationIndex = 0.0;
    m_interval = interval;
}

double AlignmentC::currentChainage() const
{
    if (!isRoadNumber(m_startChainage))
        return INVALID_DOUBLE;
    // Without an interval there is nothing to step by, so the start itself is the station.
    if (!isValidDouble(m_interval))
        return m_startChainage;
    return roadNumberOrInvalid(m_startChainage + m_stationIndex * m_interval);
}

double AlignmentC::stepStation(bool forward)
{
    if (!isRoadNumber(m_interval) || !isRoadNumber(m_startChainage))
        return INVALID_DOUBLE;
    // The index has no lower or upper limit. From start 100 with interval 20, one step back from
    // index 0 gives 80, which lies before the start; stakeRoadValues reports such stations through
    // its result.
    const double n = m_stationIndex + (forward ? 1.0 : -1.0);
    m_stationIndex = n;
    return roadNumberOrInvalid(m_startChainage + n * m_interval);
}

double AlignmentC::referenceOffset() const
{
    // Offsets to the left of the axis are negative, hence the sign change of the left width. A
    // mode other than left or right refers to the axis itself.
    if (m_referenceMode == REFERENCE_LEFT)
        return roadNumberOrInvalid(-m_leftWidth);
    if (m_referenceMode == REFERENCE_RIGHT)
        return roadNumberOrInvalid(m_rightWidth);
    return 0.0;
}

double AlignmentC::heightAtChainage(double chainage)
{
    // Without a profile the height is the same along the whole road, so the chainage is not even
    // checked.
    if (m_useProfile == 0)
        return isRoadNumber(m_fixedHeight) ? roadNumberOrInvalid(m_fixedHeight + m_heightOffset) : INVALID_DOUBLE;
    if (!isRoadNumber(chainage))
        return INVALID_DOUBLE;
    SegmentC* segment = m_verticalPath.segmentAtChainage(chainage);
    if (segment == nullptr)
        return INVALID_DOUBLE;
    // Points of the vertical path carry chainage as x and height as y. The segment wants the
    // distance from its own start: chainage 130 on a segment starting at 120 gives 10.
    const double s = chainage - segment->getStartPoint().getX();
    GmpPointC at;
    if (segment->pointAt(s, m_heightOffset, &at, PATH_VERTICAL) != 0)
        return INVALID_DOUBLE;
    return roadNumberOrInvalid(at.getY());
}

// Both outputs are reset first, so after a failure they hold no values from an earlier segment.
// The result tells whether the point falls beside the segment, before its start or after its end,
// and this steers the search in projectPoint.
int AlignmentC::projectOnCurrent(const RoadPoint3DC& p, double& along, double& offset)
{
    along = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    SegmentC* segment = m_horizontalPath.currentSegment();
    if (segment == nullptr)
        return SegmentC::RESULT_FAILED;
    return segment->projectPoint(p, PATH_HORIZONTAL, nullptr, &along, &offset, nullptr);
}

// Finds the segment by widening the search: the last hit if requested, the current segment, one
// neighbour, and finally all segments. Outputs are invalid until a position is certain. A road
// without elements returns 0 with invalid outputs, so callers must check the values as well as the
// result. A point beyond an end still gets its values, with the result naming the end.
int AlignmentC::projectPoint(const RoadPoint3DC& p, double& chainage, double& offset, double& heightDifference,
                             const double* reference, GmpPointC* outPoint)
{
    chainage = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    heightDifference = INVALID_DOUBLE;
    alignmentClearPlan(outPoint);
    // With nothing between the lead lines there is no road to locate on
    // (the dialogs show dashes).
    if (!hasElements())
        return 0;
    if (!hasPlanCoordinates(p))
        return SegmentC::RESULT_FAILED;
    const double ref = reference != nullptr ? *reference : referenceOffset();
    PathC& path = m_horizontalPath;

    bool found = false;
    bool fullScan = false;
    bool vertex = false;
    double along = INVALID_DOUBLE;
    double off = INVALID_DOUBLE;
    if (m_forceFullSearch != 0)
    {
        // The request for a full search is good for one call and is used up here.
        m_forceFullSearch = 0;
        fullScan = true;
    }
    else
    {
        // stakeRoadValues moves the current segment to the design station, which can be far from
        // the measured point. The segment of the previous projection is then the better first
        // guess.
        if (m_tryLastFirst != 0 && m_lastSegmentIndex != path.currentIndex())
        {
            // The remembered segment is accepted only if the point lies beside it. Otherwise the
            // search goes back to the saved segment, and if even that cannot be restored, all
            // segments are scanned.
            const std::uint16_t saved = path.currentIndex();
            if (path.setCurrent(m_lastSegmentIndex) && projectOnCurrent(p, along, off) == SegmentC::RESULT_BESIDE)
                found = true;
            else if (!path.setCurrent(saved))
                fullScan = true;
        }
        if (!found && !fullScan)
        {
            const int r = projectOnCurrent(p, along, off);
            if (r == SegmentC::RESULT_BESIDE)
            {
                found = true;
            }
            else if (r == SegmentC::RESULT_AFTER_END)
            {
                // Past the end of this segment and before the start of the next, the point lies in
                // the wedge on the outer side of a bend. No perpendicular reaches either element
                // there, so the shared vertex is the position.
                if (path.next() && !path.isPastEnd())
                {
                    const int r2 = projectOnCurrent(p, along, off);
                    if (r2 == SegmentC::RESULT_BESIDE)
                        found = true;
                    else if (r2 == SegmentC::RESULT_BEFORE_START)
                        vertex = true;
                    else
                        fullScan = true;
                }
                else
                {
                    fullScan = true;
                }
            }
            else if (r == SegmentC::RESULT_BEFORE_START)
            {
                // Going backwards, a step that arrives at the first segment is not tried on its
                // own but left to the full scan.
                if (path.previous() && !path.isAtFirst())
                {
                    const int r2 = projectOnCurrent(p, along, off);
                    if (r2 == SegmentC::RESULT_BESIDE)
                    {
                        found = true;
                    }
                    else if (r2 == SegmentC::RESULT_AFTER_END)
                    {
                        // The vertex code below uses the start point of the current segment, so
                        // the path must return to the later of the two elements.
                        path.next();
                        vertex = true;
                    }
                    else
                    {
                        fullScan = true;
                    }
                }
                else
                {
                    fullScan = true;
                }
            }
            else
            {
                fullScan = true;
            }
        }
    }

    // Outside the vertex of two elements: the vertex itself, at the point's
    // distance from it, on the side the last projection gave.
    auto vertexOffset = [&p](SegmentC* segment, double lastOffset) {
        // The distance itself has no sign: a last offset of -2.9 and a distance of 3.0 give -3.0.
        // A missing last offset leaves it positive.
        const double d = pointDistance(&segment->getStartPoint(), &p);
        return isRoadNumber(lastOffset) && lastOffset < 0.0 ? -d : d;
    };
    if (vertex)
    {
        SegmentC* segment = path.currentSegment();
        if (segment == nullptr)
        {
            fullScan = true;
        }
        else
        {
            // The last projection's offset is still needed for the side, so it is passed in before
            // being overwritten. Along is zero because the vertex is the start of the current
            // segment.
            off = vertexOffset(segment, off);
            along = 0.0;
            found = true;
        }
    }

    if (fullScan)
    {
        // Among the segments beside the point, the one with the smallest absolute offset wins:
        // offsets 12.0, -3.5 and 3.5 select the second. A road that bends back on itself can have
        // several such segments.
        found = false;
        int candidate = -1;
        double candidateAlong = INVALID_DOUBLE;
        double candidateOffset = INVALID_DOUBLE;
        bool passedAnEnd = false;
        for (std::uint16_t i = 0; i < path.count(); ++i)
        {
            // projectOnCurrent works on the path's current segment, so each pass has to move it
            // there first.
            if (path.segmentAt(i) == nullptr || !path.setCurrent(i))
                continue;
            double a = INVALID_DOUBLE;
            double o = INVALID_DOUBLE;
            const int r = projectOnCurrent(p, a, o);
            if (r == SegmentC::RESULT_BESIDE)
            {
                // A tie keeps the earlier segment.
                if (candidate < 0 || std::fabs(o) < std::fabs(candidateOffset))
                {
                    candidate = i;
                    candidateAlong = a;
                    candidateOffset = o;
                }
            }
            else if (r == SegmentC::RESULT_AFTER_END && candidate < 0)
            {
                // Remembers that the point lies past some earlier segment. Only then can being
                // before the start of a later one mean the outside of a vertex rather than a point
                // ahead of the road.
                passedAnEnd = true;
            }
            else if (r == SegmentC::RESULT_BEFORE_START && passedAnEnd && candidate < 0)
            {
                // A vertex is taken only while no segment beside the point has been found, and it
                // ends the scan at once.
                candidate = i;
                candidateAlong = 0.0;
                candidateOffset = vertexOffset(path.segmentAt(i), o);
                break;
            }
        }
        if (candidate >= 0)
        {
            // The loop leaves the path on the last segment it tried. The chainage below is read
            // from the current segment, so the chosen one must be made current again.
            path.setCurrent(static_cast<std::uint16_t>(candidate));
            along = candidateAlong;
            off = candidateOffset;
            found = true;
        }
        else
        {
            // Leaves the path on a defined segment for the next search.
            path.toFirst();
            return SegmentC::RESULT_FAILED;
        }
    }
    if (!found || !isRoadNumber(along) || !isRoadNumber(off))
        return SegmentC::RESULT_FAILED;

    // Kept for the next call that asks to try the last segment first.
    m_lastSegmentIndex = path.currentIndex();
    SegmentC* segment = path.currentSegment();
    double c = INVALID_DOUBLE;
    // On the lead-in, along counts from the outer end while the chainage value belongs to the
    // inner end, where the road begins. If along is 5 short of LEAD_LENGTH and the road starts at
    // 100, the chainage is 95.
    if (path.hasLeadIn() && path.isAtFirst())
        c = path.chainageAtSegmentStart() - (SegmentC::LEAD_LENGTH - along);
    else
        c = path.chainageAtSegmentStart() + along;
    if (!isRoadNumber(c))
        return SegmentC::RESULT_FAILED;
    chainage = c;
    offset = roadNumberOrInvalid(ref == 0.0 ? off : ref - off);
    // The output point is the position on the reference line opposite p. If it cannot be computed,
    // only this point is cleared; chainage and offset remain valid.
    if (outPoint != nullptr && segment != nullptr && segment->pointAt(along, ref, outPoint, PATH_HORIZONTAL) != 0)
        alignmentClearPlan(outPoint);
    // Design minus measured: a design height of 102.30 over a point at 102.10 gives 0.20, so the
    // point is too low. A point without height leaves the difference missing.
    if (isRoadNumber(p.getHeight()))
        heightDifference = alignmentDifference(heightAtChainage(c), p.getHeight());
    const double start = path.getStartChainage();
    // For a start at 100, a chainage of 99.9995 still counts as beside the road and 99.998 as
    // before it.
    if (c < start - ALIGNMENT_BEYOND_ENDS)
        return SegmentC::RESULT_BEFORE_START;
    if (c > start + path.totalLength() + ALIGNMENT_BEYOND_ENDS)
        return SegmentC::RESULT_AFTER_END;
    return SegmentC::RESULT_BESIDE;
}

int AlignmentC::locatePoint(const RoadPoint3DC& p, double& chainage, double& offset, double& heightDifference,
                            GmpPointC* outPoint)
{
    const double ref = referenceOffset();
    return projectPoint(p, chainage, offset, heightDifference, &ref, outPoint);
}

// The station is read once and kept. After a change of station this must run again, or the polar
// values refer to the old position. A failed read stores a missing value and thereby blanks the
// distances.
void AlignmentC::loadStationPosition()
{
    m_stationEasting = alignmentSystemValue(ALIGNMENT_VALUE_STATION_EASTING);
    m_stationNorthing = alignmentSystemValue(ALIGNMENT_VALUE_STATION_NORTHING);
}

void AlignmentC::loadFaceFlag()
{
    short face = 0;
    // A failed read is treated as status 0 and sets the flag to 1, whereas a status other than 0
    // or 1 keeps the earlier flag.
    if (devGetStatus(ALIGNMENT_STATUS_FACE, face) != 0)
        face = 0;
    if (face == 0)
        m_faceFlag = 1;
    else if (face == 1)
        m_faceFlag = 0;
}

// Angle and distance are independent of each other: a missing angle leaves the distance difference
// intact. Only plan coordinates of the design point are used, so its height may be set later.
void AlignmentC::polarStakeValues(const RoadPoint3DC& measured, const RoadPoint3DC& design,
                                  double& distanceDifference, double& angleDifferenceOut)
{
    distanceDifference = INVALID_DOUBLE;
    angleDifferenceOut = INVALID_DOUBLE;
    double azimuth = INVALID_DOUBLE;
    double distance = INVALID_DOUBLE;
    azimuthAndDistance(m_stationEasting, m_stationNorthing, design.getX(), design.getY(), &azimuth, &distance);
    double hz = alignmentSystemValue(ALIGNMENT_VALUE_HZ);
    const double v = alignmentSystemValue(ALIGNMENT_VALUE_V);
    const bool station = isRoadNumber(m_stationEasting) && isRoadNumber(m_stationNorthing);
    // With no measured point yet, zero is subtracted and the difference is the whole way from
    // station to design point. A measured point without a known station makes the difference
    // missing instead.
    double toMeasured = 0.0;
    if (hasPlanCoordinates(measured))
        toMeasured = station ? planDistance(m_stationEasting, m_stationNorthing, measured.getX(), measured.getY())
                             : INVALID_DOUBLE;
    // Missing angles make the angle difference missing, not a turn by pi.
    if (isRoadNumber(hz) && isRoadNumber(v))
    {
        // A vertical angle on the other side of pi than the flag implies means the telescope has
        // been turned over. The circle reading then points backwards, and half a turn gives the
        // true direction.
        if ((v > GMP_PI && m_faceFlag == 1) || (v <= GMP_PI && m_faceFlag == 0))
            hz += GMP_PI;
        angleDifferenceOut = roadNumberOrInvalid(angleDifference(hz, roadNumberOrInvalid(azimuth)));
    }
    distanceDifference = alignmentDifference(distance, toMeasured);
}

// Works with a design point supplied by the caller, including its height, so neither the station
// nor the profile is consulted. The result is 0 in both cases; missing data shows in the outputs.
int AlignmentC::roadDifferences(const RoadPoint3DC& measured, const RoadPoint3DC& design, double& angleDiff,
                                double& distanceDifference, double& heightDifference)
{
    angleDiff = INVALID_DOUBLE;
    distanceDifference = INVALID_DOUBLE;
    heightDifference = INVALID_DOUBLE;
    if (!hasElements())
        return 0;
    polarStakeValues(measured, design, distanceDifference, angleDiff);
    heightDifference = alignmentDifference(design.getHeight(), measured.getHeight());
    return 0;
}

// Computes the design point for the current station first and projects the measured point second.
// Without plan coordinates in the measurement the design point and polar values are still filled,
// while chainage difference, offset and height difference stay missing.
int AlignmentC::stakeRoadValues(const RoadPoint3DC& measured, RoadPoint3DC& design, double& angleDiff,
                                double& distanceDifference, double& chainageDifference, double& offset,
                                double& heightDifference)
{
    design.clear();
    angleDiff = INVALID_DOUBLE;
    distanceDifference = INVALID_DOUBLE;
    chainageDifference = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    heightDifference = INVALID_DOUBLE;
    if (!hasElements())
        return 0;
    PathC& path = m_horizontalPath;
    const double c = currentChainage();
    // No station to stake (no start chainage) or one beyond the lead lines:
    // no design point.
    if (!isRoadNumber(c))
        return SegmentC::RESULT_FAILED;
    const double start = path.getStartChainage();
    // Being beyond an end does not stop the calculation: the lead lines extend the axis, and the
    // caller gets the values together with this result.
    int result = SegmentC::RESULT_BESIDE;
    if (c < start - ALIGNMENT_BEYOND_ENDS)
        result = SegmentC::RESULT_BEFORE_START;
    else if (c > start + path.totalLength() + ALIGNMENT_BEYOND_ENDS)
        result = SegmentC::RESULT_AFTER_END;

    // The calls to isAtFirst and chainageAtSegmentStart below depend on this search having moved
    // the path to the segment it found.
    SegmentC* segment = path.segmentAtChainage(c);
    if (segment == nullptr)
        return SegmentC::RESULT_FAILED;
    double along = INVALID_DOUBLE;
    // The reverse of the lead-in rule in projectPoint: along counts from the outer end, so a
    // station 5 before the road start lies at the segment's length minus 5.
    if (result != SegmentC::RESULT_BESIDE && path.hasLeadIn() && path.isAtFirst())
        along = segment->length(PATH_HORIZONTAL) - std::fabs(path.chainageAtSegmentStart() - c);
    else
        along = c - path.chainageAtSegmentStart();
    // The reference offset puts the design point on the chosen edge of the road or on the axis.
    if (segment->pointAt(along, referenceOffset(), &design, PATH_HORIZONTAL) != 0)
    {
        design.clear();
        return SegmentC::RESULT_FAILED;
    }
    polarStakeValues(measured, design, distanceDifference, angleDiff);
    design.setHeight(heightAtChainage(c));

    if (hasPlanCoordinates(measured))
    {
        // The search above has moved the path to the design station, so the projection starts with
        // the segment of the previous measurement. A pending full search is cancelled because it
        // would take precedence.
        m_tryLastFirst = 1;
        m_forceFullSearch = 0;
        double measuredChainage = INVALID_DOUBLE;
        double unused = INVALID_DOUBLE;
        projectPoint(measured, measuredChainage, offset, unused);
        // Taken from the height at the design station. The value projectPoint delivers refers to
        // the measured point's own chainage and is dropped.
        heightDifference = alignmentDifference(design.getHeight(), measured.getHeight());
        // Switched off again so that direct calls of projectPoint start from the current segment.
        m_tryLastFirst = 0;
        // Positive means the point has to move towards higher chainage: station 160 and measured
        // 157.5 give 2.5.
        if (isRoadNumber(measuredChainage))
            chainageDifference = alignmentDifference(c, measuredChainage);
    }
    return result;
}

int AlignmentC::stakeSlopeValues(const RoadPoint3DC& measured, RoadPoint3DC& design, double& chainageDifference,
                                 double& horizontalCorrection, double& verticalCorrection, double& offset,
                                 double& heightDifference, double& offsetFromReference, double& heightFromReference,
                                 double& distance, double& distanceFromReference, double& ratio)
{
    design.clear();
    chainageDifference = INVALID_DOUBLE;
    horizontalCorrection = INVALID_DOUBLE;
    verticalCorrection = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    heightDifference = INVALID_DOUBLE;
    offsetFromReference = INVALID_DOUBLE;
    heightFromReference = INVALID_DOUBLE;
    distance = INVALID_DOUBLE;
    distanceFromReference = INVALID_DOUBLE;
    ratio = INVALID_DOUBLE;
    double angleDiff = INVALID_DOUBLE;
    double distanceDiff = INVALID_DOUBLE;
    // Stations before or after the road carry on with the slope calculation; only a failure ends
    // it here with the slope outputs missing.
    const int result =
        stakeRoadValues(measured, design, angleDiff, distanceDiff, chainageDifference, offset, heightDifference);
    if (result == SegmentC::RESULT_FAILED)
        return result;
    const double o = offset;
    const double h = heightDifference;
    distance = alignmentLength2(o, h);
    offsetFromReference = alignmentDifference(o, referenceOffset());
    heightFromReference = alignmentDifference(h, m_heightOffset);
    distanceFromReference = alignmentLength2(offsetFromReference, heightFromReference);
    // Without a gradient the distances above are still delivered, just not the corrections or the
    // ratio.
    if (!isRoadNumber(o) || !isRoadNumber(h) || !isRoadNumber(m_slopeGradient))
        return result;
    // Types 2 and 3 apply left of the axis, types 0 and 1 right of it. A point on the other side,
    // or exactly on the axis, gets no corrections, which also keeps zero out of the ratio's
    // divisor.
    const bool leftSlope = o < 0.0 && (m_slopeType == 2 || m_slopeType == 3);
    const bool rightSlope = o > 0.0 && (m_slopeType == 0 || m_slopeType == 1);
    if (!leftSlope && !rightSlope)
        return result;
    const double k = m_slopeGradient;
    // Here the slope is the line h = -o * k, and both corrections vanish on it. With o = 4, k =
    // 0.5 and h = -1.5 the vertical correction is -2 + 1.5 = -0.5 and the horizontal one 4 - 3 =
    // 1.
    if (m_slopeType == 0 || m_slopeType == 3)
    {
        verticalCorrection = roadNumberOrInvalid(-(o * k) - h);
        horizontalCorrection = roadNumberOrInvalid(o + h / k);
    }
    else
    {
        // The mirrored line h = o * k. With o = -4, k = 0.5 and h = -1.5 this gives -0.5
        // vertically and -4 + 3 = -1 horizontally.
        verticalCorrection = roadNumberOrInvalid(o * k - h);
        horizontalCorrection = roadNumberOrInvalid(o - h / k);
    }
    ratio = roadNumberOrInvalid(std::fabs(h) / std::fabs(o));
    return result;
}

// Checks a point against the road at its own chainage, independent of the station being staked. No
// gradient or slope type is involved: the ratio is the slope actually found, 1.5 high over 4 wide
// giving 0.375.
int AlignmentC::slopeCheckValues(const RoadPoint3DC& p, double& chainage, double& offset, double& heightDifference,
                                 double& distance, double& offsetFromReference, double& heightFromReference,
                                 double& distanceFromReference, double& ratio)
{
    distance = INVALID_DOUBLE;
    offsetFromReference = INVALID_DOUBLE;
    heightFromReference = INVALID_DOUBLE;
    distanceFromReference = INVALID_DOUBLE;
    ratio = INVALID_DOUBLE;
    // Chainage, offset and height difference are reset inside this call, which is why they are
    // missing from the list above.
    const int result = locatePoint(p, chainage, offset, heightDifference);
    if (result == SegmentC::RESULT_FAILED)
        return result;
    const double o = offset;
    const double h = heightDifference;
    distance = alignmentLength2(o, h);
    // On the centre line the ratio has no value (it would be infinite).
    if (isRoadNumber(o) && isRoadNumber(h) && std::fabs(o) >= ALIGNMENT_ON_CENTRE_LINE)
        ratio = roadNumberOrInvalid(std::fabs(h) / std::fabs(o));
    offsetFromReference = alignmentDifference(o, referenceOffset());
    heightFromReference = alignmentDifference(h, m_heightOffset);
    distanceFromReference = alignmentLength2(offsetFromReference, heightFromReference);
    return result;
}
