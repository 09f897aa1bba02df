/*
 * Works out how far along the element the located point lies, its offset and its chainage.
 * computeRoad2DPoint clears the results, runs the routine for the element kind, then snaps the
 * values and adds the start chainage. A routine that finds no solution just returns, which leaves
 * the cleared INVALID_DOUBLE in place. The curve routine has the arc centre computed anew on each
 * call, whereas the spiral routine relies on elementLength being set beforehand.
 */
#include <cmath>
#include <memory>

#include "app/programs/roads/alignment/AlignmentC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road2d/Road2DDataT.h"
#include "app/services/GmpGeometry.h"

// The location of a point against the road 2D element: straights and curves
// in closed form, the spiral through the alignment kernel.

namespace
{
constexpr double ROAD2DPT_TOLERANCE = 0.0001;
constexpr double ROAD2DPT_TWO_PI = 6.28318530717958;

bool road2dPtValid(double v)
{
    // NaN fails this comparison too, so it counts as missing.
    return v < INVALID_DOUBLE;
}

bool road2dPtPlan(const Road2DPointT& p)
{
    return road2dPtValid(p.east) && road2dPtValid(p.north);
}

double road2dPtAzimuth(const Road2DPointT& from, const Road2DPointT& to)
{
    // East comes first in atan2, which makes the angle clockwise from north. Adding a full circle
    // before fmod keeps it from being negative: due west gives -pi/2 and becomes 3pi/2.
    return std::fmod(std::atan2(to.east - from.east, to.north - from.north) + GMP_TWO_PI, GMP_TWO_PI);
}

void road2dPtStraight(Road2DDataT& data)
{
    const double alpha = road2dPtAzimuth(data.startPoint, data.endPoint);
    const double beta = road2dPtAzimuth(data.startPoint, data.locatedPoint);
    const double d = planDistance(data.startPoint.east, data.startPoint.north, data.locatedPoint.east,
                                  data.locatedPoint.north);
    // The difference needs no normalising, as sine and cosine repeat. With the start at 0,0, the
    // end due north and the point at east 3, north 4, d is 5, the offset 3 and the distance 4. A
    // point behind the start gets a negative distance.
    const double delta = beta - alpha;
    data.locatedOffset = d * std::sin(delta);
    data.locatedDistance = d * std::cos(delta);
}

void road2dPtCurve(Road2DDataT& data)
{
    if (!road2dPtValid(data.computeArcCentre()))
        return;
    const Road2DPointT centre{data.arcCentreEast, data.arcCentreNorth, INVALID_DOUBLE};
    const Road2DPointT& start = data.startPoint;
    const Road2DPointT& located = data.locatedPoint;
    const double r3 = planDistance(centre.east, centre.north, located.east, located.north);
    const double r1 = planDistance(centre.east, centre.north, start.east, start.north);
    const double c13 = planDistance(start.east, start.north, located.east, located.north);
    // Cosine rule for the angle at the centre between start and located point. Rounding can push k
    // slightly past 1 or -1, where acos would give NaN, hence the clamping.
    double k = ((r1 * r1 + r3 * r3 - c13 * c13) / r1 / r3) * 0.5;
    if (k > 1.0)
        k = 1.0;
    if (k < -1.0)
        k = -1.0;
    const double gamma = std::acos(k);
    data.locatedDistance = data.radius * gamma;
    data.locatedOffset = std::fabs(r3 - data.radius);
    // Stays 0 when angleAtCentre cannot form an angle, so the full-circle correction below is then
    // skipped.
    double angle = 0.0;
    Road2DDataT::angleAtCentre(start, centre, located, angle);
    if (data.curveDirection == 1)
    {
        // Outside a right-hand curve is its left.
        if (r3 > data.radius)
            data.locatedOffset = -data.locatedOffset;
        // acos yields at most pi, so the sign of angle tells which way round the point lies. With
        // radius 100 and angle -pi/2 the short arc is 157.08, and the distance along the curve
        // becomes 628.32 - 157.08 = 471.24. Points within the tolerance before the start keep
        // their small distance instead of nearly a full circle.
        if (angle < -ROAD2DPT_TOLERANCE)
            data.locatedDistance = data.radius * ROAD2DPT_TWO_PI - data.locatedDistance;
    }
    else
    {
        if (r3 < data.radius)
            data.locatedOffset = -data.locatedOffset;
        if (angle > ROAD2DPT_TOLERANCE)
            data.locatedDistance = data.radius * ROAD2DPT_TWO_PI - data.locatedDistance;
    }
}

std::unique_ptr<SegmentC> road2dPtLead(const GmpPointC& from, const GmpPointC& to)
{
    auto line = std::make_unique<LineC>();
    line->setFromPoints(from, to);
    return line;
}

// A temporary alignment of lead-in, the spiral and lead-out, so that points
// beyond either end get chainages along the tangents.
void road2dPtSpiral(Road2DDataT& data)
{
    // The sign of the radius carries the turning direction, and INVALID_DOUBLE as a radius marks
    // the straight end of the spiral.
    const double r = data.curveDirection == 0 ? -std::fabs(data.radius) : data.radius;
    const double startRadius = data.spiralStartsAtCurve != 0 ? r : INVALID_DOUBLE;
    const double endRadius = data.spiralStartsAtCurve != 0 ? INVALID_DOUBLE : r;
    FixStringT startName;
    startName.assignNarrow("startPt");
    FixStringT endName;
    endName.assignNarrow("endPt");
    const RoadPointC startPt(startName, data.startPoint.east, data.startPoint.north);
    const RoadPointC endPt(endName, data.endPoint.east, data.endPoint.north);
    auto spiral = std::make_unique<SpiralC>();
    if (spiral->setFromPoints(startPt, endPt, startRadius, endRadius, data.elementLength) != 1)
        return;
    AlignmentC alignment;
    alignment.setReferenceMode(AlignmentC::REFERENCE_CENTRE);
    PathC& path = alignment.horizontalPath();
    // Both lines are placeholders: the leads need the spiral's end azimuths, which are read once
    // it is in the path.
    std::unique_ptr<SegmentC> first = std::make_unique<LineC>();
    std::unique_ptr<SegmentC> middle = std::move(spiral);
    std::unique_ptr<SegmentC> last = std::make_unique<LineC>();
    if (!path.append(first) || !path.append(middle) || !path.append(last))
        return;
    path.toFirst();
    if (path.next())
    {
        SegmentC* element = path.currentSegment();
        RoadPointC far;
        // Turning the start azimuth by pi puts far behind the spiral, so the lead-in runs from far
        // to the spiral's start in the direction of travel.
        polarPoint(&far, &element->getStartPoint(), element->startAzimuth() - GMP_PI, SegmentC::LEAD_LENGTH, 0.0);
        path.toFirst();
        std::unique_ptr<SegmentC> in = road2dPtLead(far, element->getStartPoint());
        path.replaceAt(in, path.currentIndex());
    }
    path.toLast();
    if (path.previous())
    {
        SegmentC* element = path.currentSegment();
        RoadPointC far;
        polarPoint(&far, &element->getEndPoint(), element->endAzimuth(), SegmentC::LEAD_LENGTH, 0.0);
        // Back to the last slot, since previous() moved to the spiral and replaceAt works on the
        // current index.
        path.toLast();
        std::unique_ptr<SegmentC> out = road2dPtLead(element->getEndPoint(), far);
        path.replaceAt(out, path.currentIndex());
    }
    FixStringT name;
    name.assignNarrow("currentPt");
    const RoadPoint3DC current(name, data.locatedPoint.east, data.locatedPoint.north, data.locatedPoint.height);
    double chainage = INVALID_DOUBLE;
    double offset = INVALID_DOUBLE;
    double heightDifference = INVALID_DOUBLE;
    if (alignment.locatePoint(current, chainage, offset, heightDifference) == SegmentC::RESULT_FAILED)
        return;
    // Kept as a distance; computeRoad2DPoint adds startChainage to it.
    data.locatedDistance = chainage;
    data.locatedOffset = offset;
}

// Exactly 0 below the tolerance; a value that is no number is no value.
void road2dPtSnap(double& value)
{
    // The finite test is needed for negative infinity, which road2dPtValid would accept.
    if (!std::isfinite(value) || !road2dPtValid(value))
        value = INVALID_DOUBLE;
    else if (std::fabs(value) < ROAD2DPT_TOLERANCE)
        value = 0.0;
}
} // namespace

void computeRoad2DPoint(Road2DDataT& data)
{
    // Taken over before the plan check, so the height is kept even when no position can be
    // computed.
    data.locatedHeight = data.locatedPoint.height;
    data.locatedDistance = INVALID_DOUBLE;
    data.locatedOffset = INVALID_DOUBLE;
    // Without the element's or the point's position nothing is located.
    if (road2dPtPlan(data.locatedPoint) && road2dPtPlan(data.startPoint) && road2dPtPlan(data.endPoint))
    {
        switch (data.elementKind)
        {
        case ROAD2D_STRAIGHT:
            road2dPtStraight(data);
            break;
        case ROAD2D_CURVE:
            road2dPtCurve(data);
            break;
        case ROAD2D_SPIRAL:
            road2dPtSpiral(data);
            break;
        default:
            break;
        }
    }
    // Snapped before the sum so that a NaN or infinite distance cannot reach the chainage. The sum
    // is snapped again because it can come close to 0 by itself: start chainage -100 plus
    // 100.00005 gives 0.00005, stored as 0.
    road2dPtSnap(data.locatedDistance);
    road2dPtSnap(data.locatedOffset);
    data.locatedChainage = road2dPtValid(data.locatedDistance) && road2dPtValid(data.startChainage)
                               ? data.startChainage + data.locatedDistance
                               : INVALID_DOUBLE;
    road2dPtSnap(data.locatedChainage);
}
