/*
 * Computes positions on a road made of straights, curves and spirals, finds where a measured point
 * lies on it, and steps a stake chainage along it. The job's points are read into m_road;
 * findInRoad picks the two around a chainage, and they become a RodElementT whose geometry gives
 * position and tangent. The search from a point back to its chainage repeats that forward path
 * until the foot point settles. findInRoad relies on the stored count and range, so
 * rodReadRoadRange has to run before it. Azimuths are radians turned from the x axis towards y.
 */
#include "app/programs/iproad/RodDataC.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSPrincipalPTC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RODDATA_CURRENT_JOB = 913;
constexpr unsigned short RODDATA_STATION_ID = 912;
constexpr unsigned short RODDATA_FACE_SETTING = 121;
// A term of the spiral series this small or smaller ends the sum.
constexpr double RODDATA_SERIES_END = 0.0001;
// Beyond this many terms the series of any usable spiral has long ended;
// the bound only keeps absurd input (an arc far longer than its radius)
// from running on.
constexpr int RODDATA_SERIES_TERMS = 60;

// A failed read and a missing value look the same to the callers: both come back as
// INVALID_DOUBLE. The display form of the value is dropped.
double rodDataValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueRetry(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return value;
}

const FSPrincipalPTC& rodDataPoint(const RodRoadPointsC& road, int index)
{
    return road.points()[static_cast<std::size_t>(index)].point;
}

bool rodDataInfinite(double radius)
{
    return radius >= RodDataC::ROD_INFINITE_RADIUS;
}

// For l = 100 on a spiral of radius 500 and length 100, c is 100000: u = 100 - 0.1 = 99.9 and v =
// 3.3333 - 0.0024 = 3.3310.
double rodDataSeries(double l, double c, int first)
{
    // Terms (-1)^n l^(4n+first) / ((4n+first) (2n+first/2)! C^(2n+first/2)),
    // first 1 for u and 3 for v.
    const int half = first / 2;
    double sum = 0.0;
    for (int n = 0; n < RODDATA_SERIES_TERMS; ++n)
    {
        const int power = 4 * n + first;
        const double term = RodDataC::rodPower(l, power) /
                            (power * RodDataC::rodFactorial(2 * n + half) * RodDataC::rodPower(c, 2 * n + half));
        // Written as a negated comparison so that a term that is not a number ends the sum as
        // well.
        if (!(std::fabs(term) > RODDATA_SERIES_END))
            break;
        sum += (n % 2 == 0) ? term : -term;
    }
    return sum;
}
} // namespace

// The count is set here and not in initValues; at zero it makes findInRoad refuse every chainage
// until a road has been read.
RodDataC::RodDataC() : m_pointCount(0)
{
    initValues();
}

void RodDataC::initValues()
{
    m_roadStart = INVALID_DOUBLE;
    m_roadEnd = 0.0;
    m_stakeChainage = INVALID_DOUBLE;
    m_interval = 20;
    m_offset = 0.0;
    // A right angle to the tangent, so an offset is square to the road unless another angle is
    // entered.
    m_offsetAngle = ROD_HALF_PI;
    m_targetNorthing = INVALID_DOUBLE;
    m_targetEasting = INVALID_DOUBLE;
    m_targetHeight = INVALID_DOUBLE;
    m_reflectorHeight = 1.5;
    m_horizontalAngle = INVALID_DOUBLE;
    m_verticalAngle = INVALID_DOUBLE;
    m_locatedChainage = INVALID_DOUBLE;
    m_locatedOffset = INVALID_DOUBLE;
    m_locatedAzimuth = INVALID_DOUBLE;
    m_locatedRadius = INVALID_DOUBLE;
    m_locatedDirection = 1;
    m_stationId.clear();
    m_stationEasting = INVALID_DOUBLE;
    m_stationNorthing = INVALID_DOUBLE;
    m_stationHeight = INVALID_DOUBLE;
    m_instrumentHeight = INVALID_DOUBLE;
    // The zero stays in force when the instrument cannot deliver the setting, since
    // readFaceSetting changes the member only on success.
    m_faceSetting = 0;
    readFaceSetting();
}

void RodDataC::readFaceSetting()
{
    short face = 0;
    if (devGetStatus(RODDATA_FACE_SETTING, face) == 0)
        m_faceSetting = face;
}

void RodDataC::readStationValues()
{
    char id[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(RODDATA_STATION_ID, id) == 0)
        m_stationId.assignNarrow(id);
    else
        m_stationId.clear();
    m_stationEasting = rodDataValue(84);
    m_stationNorthing = rodDataValue(85);
    // A station height that cannot be read stays missing: a made-up height
    // written back to the instrument would be the base of every program's
    // heights, and what is computed from it stays missing too.
    m_stationHeight = rodDataValue(86);
    m_instrumentHeight = rodDataValue(88);
}

// Needs the station values read beforehand, because they replace a target that has no coordinates.
// The reflector height is overwritten even when its read fails, so it can become missing here.
void RodDataC::readTargetValues()
{
    m_reflectorHeight = rodDataValue(87);
    m_targetEasting = rodDataValue(81);
    m_targetNorthing = rodDataValue(82);
    m_targetHeight = rodDataValue(83);
    if (!isValidDouble(m_targetNorthing) || !isValidDouble(m_targetEasting))
    {
        // All three coordinates are replaced together, so the height belongs to the same point as
        // the position.
        m_targetNorthing = m_stationNorthing;
        m_targetEasting = m_stationEasting;
        m_targetHeight = m_stationHeight;
    }
    m_horizontalAngle = rodDataValue(21);
    m_verticalAngle = rodDataValue(22);
}

// ---------------------------------------------------------------- walks

const RodRoadPointsC& RodDataC::readRoad()
{
    // An unreadable job name becomes an empty one, and the read still takes place, so the points
    // of an earlier job are not simply kept.
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(RODDATA_CURRENT_JOB, job) != 0)
        job[0] = '\0';
    return rodRoadPoints(job);
}

// The result refers to m_road itself: the next read changes what the caller sees, and indices
// taken before it no longer apply.
const RodRoadPointsC& RodDataC::rodRoadPoints(const char* job)
{
    m_road.read(job);
    return m_road;
}

// The chainage is the number at the start of the point id, so "12.5B" gives 12.5. An id that
// starts with no number, or with one that is not finite, returns false and leaves the argument
// untouched.
bool RodDataC::rodChainageOf(const FSPrincipalPTC& point, double& chainage)
{
    const char* id = point.getPointId();
    char* end = nullptr;
    const double value = std::strtod(id, &end);
    if (end == id || !std::isfinite(value))
        return false;
    chainage = value;
    return true;
}

// Refreshes count, start and end from one read, so the three describe the same set of points.
void RodDataC::rodReadRoadRange()
{
    readFaceSetting();
    const RodRoadPointsC& road = readRoad();
    m_pointCount = road.count();
    m_roadStart = road.start();
    m_roadEnd = road.end();
}

// Returns 0 with both indices set, 1 when the road has fewer than two points, and 2 when the
// chainage is off the road or a neighbour is missing. After a 2 one of the indices may still be
// set.
int RodDataC::findInRoad(double chainage, int& before, int& after) const
{
    before = after = -1;
    if (m_pointCount < 2)
        return 1;
    // The negated first test also turns away a chainage that is not a number.
    if (!(chainage >= m_roadStart) || chainage > m_roadEnd)
        return 2;
    // The range is the one read last: a point missing from the points now
    // kept means the job changed since.
    if (chainage == m_roadEnd)
    {
        // The first point at the end closes the element; any other point,
        // a second one at the end too, may start it.
        after = m_road.firstAt(chainage);
        before = m_road.nearestBelow(chainage, RodRoadPointsC::ANY, after);
    }
    else
    {
        m_road.nearestAround(chainage, before, after);
    }
    return before < 0 || after < 0 ? 2 : 0;
}

// Copies the points out, so they outlast later reads of the road. It reads the points again but
// not the range, which the caller must have refreshed with rodReadRoadRange.
int RodDataC::rodFindPrincipalPoints(double chainage, FSPrincipalPTC& before, FSPrincipalPTC& after)
{
    BusyStateGuardC busy;
    readRoad();
    int b = -1;
    int a = -1;
    const int found = findInRoad(chainage, b, a);
    const auto& points = m_road.points();
    // Each point is filled on its own, even when the result is not 0; an argument without a match
    // keeps its old content.
    if (b >= 0)
        before = points[static_cast<std::size_t>(b)].point;
    if (a >= 0)
        after = points[static_cast<std::size_t>(a)].point;
    return found;
}

// Compares straight-line distances to the principal points, not distances to the road between
// them, so the result is a starting value for a search. A road without points gives back none.
double RodDataC::rodNearestPrincipalChainage(double x, double y, double none)
{
    BusyStateGuardC busy;
    double best = INVALID_DOUBLE;
    double result = none;
    for (const RodRoadPointsC::RodPointT& p : readRoad().points())
    {
        const double distance = rodDistance(x, y, p.point.getValue2(), p.point.getValue1());
        // The margin settles ties: a later point must be nearer by more than a tenth of a
        // millimetre to replace an earlier one.
        if (best - distance > 0.0001)
        {
            best = distance;
            result = p.chainage;
        }
    }
    return result;
}

// ---------------------------------------------------------------- geometry

namespace
{
// Kind and direction come from the starting point alone, since a point describes the element that
// leaves it. The sign of the radius becomes the direction: -250 gives direction -1 and r1 = 250.
// The element is a plain copy and stays usable when the road is read again.
RodDataC::RodElementT rodDataElement(const FSPrincipalPTC& before, double c1, const FSPrincipalPTC& after, double c2)
{
    RodDataC::RodElementT e{};
    e.kind = before.getElementKind();
    e.direction = before.getValue3() > 0.0 ? 1 : -1;
    e.c1 = c1;
    e.c2 = c2;
    e.x1 = before.getValue2();
    e.y1 = before.getValue1();
    e.r1 = std::fabs(before.getValue3());
    e.x2 = after.getValue2();
    e.y2 = after.getValue1();
    e.r2 = std::fabs(after.getValue3());
    return e;
}
} // namespace

// Takes the chainages from the ids; one that cannot be parsed stays INVALID_DOUBLE in the element.
RodDataC::RodElementT RodDataC::rodElementOf(const FSPrincipalPTC& before, const FSPrincipalPTC& after)
{
    double c1 = INVALID_DOUBLE;
    double c2 = INVALID_DOUBLE;
    rodChainageOf(before, c1);
    rodChainageOf(after, c2);
    return rodDataElement(before, c1, after, c2);
}

// The indices must come from the points as they are now, because they are used unchecked.
RodDataC::RodElementT RodDataC::rodElementOf(const RodRoadPointsC& road, int before, int after)
{
    const RodRoadPointsC::RodPointT& from = road.points()[static_cast<std::size_t>(before)];
    const RodRoadPointsC::RodPointT& to = road.points()[static_cast<std::size_t>(after)];
    return rodDataElement(from.point, from.chainage, to.point, to.chainage);
}

bool RodDataC::evaluateRodElement(const RodElementT& e, double c, double offset, double offsetAngle, double& x,
                                  double& y, double& azimuth) const
{
    return evaluateOnRodElement(e, c, offset, offsetAngle, true, x, y, azimuth);
}

// Leaves the position out, which saves a spiral the series for the point itself.
bool RodDataC::rodTangentOnElement(const RodElementT& e, double c, double& azimuth) const
{
    double x = 0.0;
    double y = 0.0;
    return evaluateOnRodElement(e, c, 0.0, ROD_HALF_PI, false, x, y, azimuth);
}

// Shared by the position and the tangent calls. On false all outputs are unset; without position
// only the azimuth is set. The chainage is not checked against the element's ends, which
// rodChainageOffsetOfPoint and rodCheckRoad leave to findInRoad.
bool RodDataC::evaluateOnRodElement(const RodElementT& e, double c, double offset, double offsetAngle, bool position,
                                    double& x, double& y, double& azimuth) const
{
    x = y = azimuth = INVALID_DOUBLE;
    const double d = e.direction > 0 ? 1.0 : -1.0;
    double px = 0.0;
    double py = 0.0;
    double t = 0.0;
    switch (e.kind)
    {
    case ROD_STRAIGHT:
    {
        t = rodAzimuth(e.x1, e.y1, e.x2, e.y2);
        rodNormalize(t);
        if (position)
        {
            // Measured from the start point only, so a chord that differs from the chainage length
            // shows up as a gap at the far end.
            const double s = c - e.c1;
            px = e.x1 + s * std::cos(t);
            py = e.y1 + s * std::sin(t);
        }
        break;
    }
    case ROD_CURVE:
    {
        const double r = e.r1;
        if (r > ROD_INFINITE_RADIUS)
        {
            RodInvalidMsgBoxC box;
            box.run();
            return false;
        }
        const double h = rodAzimuth(e.x1, e.y1, e.x2, e.y2);
        // The centre is found from the chord: f is the angle of the whole arc, and the radius at
        // the start stands (pi - f) / 2 off the chord. From (0, 0) to (100, 100) with r = 100,
        // length 157.08 and direction 1, h is pi/4, f is pi/2, g is pi/2 and the centre is (0,
        // 100).
        const double f = (e.c2 - e.c1) / r;
        const double g = h + d * (ROD_PI - f) / 2.0;
        const double mx = e.x1 + r * std::cos(g);
        const double my = e.y1 + r * std::sin(g);
        const double b0 = rodAzimuth(mx, my, e.x1, e.y1);
        // The angle turned since the start, signed by the direction. Halfway along that same arc
        // it is pi/4, which puts the point at (70.71, 29.29) with the tangent at pi/4, parallel to
        // the chord.
        const double w = d * (c - e.c1) / r;
        if (position)
        {
            px = mx + r * std::cos(b0 + w);
            py = my + r * std::sin(b0 + w);
        }
        t = d * ROD_HALF_PI + w + b0;
        rodNormalize(t);
        break;
    }
    case ROD_SPIRAL:
    {
        const bool inf1 = rodDataInfinite(e.r1);
        const bool inf2 = rodDataInfinite(e.r2);
        // Equal radii would divide by zero below, and two infinite ones describe no spiral; the
        // user is told and the outputs stay unset.
        if (e.r1 == e.r2 || (inf1 && inf2))
        {
            RodInvalidMsgBoxC box;
            box.run();
            return false;
        }
        // The formulas always measure from the flat end of the clothoid, so the ends are sorted by
        // radius here, and decreasing remembers whether the road runs away from the origin or
        // towards it.
        const bool decreasing = e.r1 > e.r2;
        const double rb = decreasing ? e.r1 : e.r2;
        const double rs = decreasing ? e.r2 : e.r1;
        const bool bigInfinite = rodDataInfinite(rb);
        const double length = e.c2 - e.c1;
        // The clothoid's origin lies beyond the big end.
        const double lb = bigInfinite ? 0.0 : length * rs / (rb - rs);
        // Radius times length from the origin is constant on a clothoid. With radii 400 and 200
        // and length 50, lb is 50 and ls is 100: 400 * 50 = 200 * 100.
        const double ls = bigInfinite ? length : length * rb / (rb - rs);
        // The clothoid's two ends belong to the element: a walk along the
        // road evaluates each element at both its ends, one after the other.
        RodSpiralEndsT& ends = m_spiralEnds;
        // The four numbers are the whole key of the kept end coordinates. Whatever else the end
        // coordinates come to depend on has to join this comparison, or an old spiral's ends would
        // be reused.
        if (!(ends.valid && ends.lb == lb && ends.rb == rb && ends.ls == ls && ends.rs == rs))
        {
            ends = RodSpiralEndsT{true, lb, rb, ls, rs, 0.0, 0.0, 0.0, 0.0};
            // With the big end at the origin its coordinates stay the zeros just set; the series
            // is not run with a constant of zero.
            if (lb >= 0.0001)
                rodSpiralCoordinates(lb, rb, lb, ends.ub, ends.vb);
            rodSpiralCoordinates(ls, rs, ls, ends.us, ends.vs);
        }
        const double ub = ends.ub;
        const double vb = ends.vb;
        const double us = ends.us;
        const double vs = ends.vs;
        // Distance from the origin. When the radius grows along the road the walk goes towards the
        // origin: for radii 200 then 400 over 50, the start has l = 50 + 50 = 100 and the end l =
        // 50.
        const double l = decreasing ? lb + (c - e.c1) : lb + (e.c2 - c);
        double u = 0.0;
        double v = 0.0;
        if (position)
            rodSpiralCoordinates(l, rs, ls, u, v);
        // The tangent's turn since the origin, growing with the square of the length; at the small
        // end it equals ls / (2 rs), for ls = 100 and rs = 200 a quarter radian.
        const double tau = l * l / (2.0 * rs * ls);
        // The series bends one way only. Swapping the two axes mirrors it for the other hand, and
        // reversing the walk swaps the hand once more, hence the pairing of both conditions. The
        // ends and the point must pass through the same frame.
        const bool natural = (decreasing && d < 0.0) || (!decreasing && d > 0.0);
        auto frame = [natural](double a, double b, double& p, double& q) {
            p = natural ? b : a;
            q = natural ? a : b;
        };
        double pb = 0.0, qb = 0.0, ps = 0.0, qs = 0.0, p = 0.0, q = 0.0;
        frame(ub, vb, pb, qb);
        frame(us, vs, ps, qs);
        frame(u, v, p, q);
        // The spiral hangs between its stored end points by their chord.
        const double xb = decreasing ? e.x1 : e.x2;
        const double yb = decreasing ? e.y1 : e.y2;
        const double xs = decreasing ? e.x2 : e.x1;
        const double ys = decreasing ? e.y2 : e.y1;
        // The rotation from the clothoid's own axes to the road's, taken from the two chord
        // directions.
        const double w = rodAzimuth(xb, yb, xs, ys) - rodAzimuth(pb, qb, ps, qs);
        const double cw = std::cos(w);
        const double sw = std::sin(w);
        // The origin is placed so that the big end falls exactly on its stored point. The small
        // end then agrees in direction, and any difference in chord length appears there.
        const double x0 = xb - (pb * cw - qb * sw);
        const double y0 = yb - (pb * sw + qb * cw);
        if (position)
        {
            px = x0 + p * cw - q * sw;
            py = y0 + p * sw + q * cw;
        }
        // The tangent in the clothoid's axes: it starts along the first axis and turns by tau, or
        // along the second and turns back when mirrored. Towards the origin the walk is reversed,
        // which adds half a turn.
        double k = 0.0;
        if (decreasing)
            k = natural ? ROD_HALF_PI - tau : tau;
        else
            k = natural ? ROD_THREE_HALF_PI - tau : tau + ROD_PI;
        t = w + k;
        rodNormalize(t);
        break;
    }
    default:
        // An end point or an unknown kind has no geometry; this fails without showing a box.
        return false;
    }
    if (position && offset != 0.0)
    {
        // The offset is laid off at the tangent azimuth plus the offset angle. With azimuth 0, a
        // right angle and offset 5, y grows by 5; a negative offset goes to the other side.
        px += offset * std::cos(t + offsetAngle);
        py += offset * std::sin(t + offsetAngle);
    }
    if (position)
    {
        x = px;
        y = py;
    }
    azimuth = t;
    return true;
}

void RodDataC::rodPointAtChainage(double chainage, double offset, double offsetAngle, double& x, double& y,
                                  double& azimuth)
{
    // Callers learn of a failure only from these unset values, as the method returns nothing.
    x = y = azimuth = INVALID_DOUBLE;
    rodReadRoadRange();
    int before = -1;
    int after = -1;
    if (findInRoad(chainage, before, after) != 0)
        return;
    evaluateRodElement(rodElementOf(m_road, before, after), chainage, offset, offsetAngle, x, y, azimuth);
}

// A point must lie exactly at the chainage and have a neighbour. A straight that touches it takes
// precedence, the one ending there before the one starting there, so the direction comes from two
// stored points and not from a computed arc.
bool RodDataC::rodTangentAtPrincipalPoint(double chainage, double& azimuth)
{
    azimuth = INVALID_DOUBLE;
    BusyStateGuardC busy;
    const RodRoadPointsC& road = readRoad();
    const int atIndex = road.firstAt(chainage);
    const int beforeIndex = road.nearestBelow(chainage, RodRoadPointsC::BELOW);
    const int afterIndex = road.nearestAbove(chainage);
    const bool found = atIndex >= 0;
    const bool hasBefore = beforeIndex >= 0;
    const bool hasAfter = afterIndex >= 0;
    if (!found || (!hasBefore && !hasAfter))
        return false;
    const FSPrincipalPTC& at = rodDataPoint(road, atIndex);
    // A missing neighbour is bound to the point itself just to give the reference a target; the
    // flags keep it from being used.
    const FSPrincipalPTC& before = hasBefore ? rodDataPoint(road, beforeIndex) : at;
    const FSPrincipalPTC& after = hasAfter ? rodDataPoint(road, afterIndex) : at;
    const FSPrincipalPTC* from = nullptr;
    const FSPrincipalPTC* to = nullptr;
    if (hasBefore && before.getElementKind() == ROD_STRAIGHT)
    {
        from = &before;
        to = &at;
    }
    else if (hasAfter && at.getElementKind() == ROD_STRAIGHT)
    {
        from = &at;
        to = &after;
    }
    if (from != nullptr)
    {
        double t = rodAzimuth(from->getValue2(), from->getValue1(), to->getValue2(), to->getValue1());
        rodNormalize(t);
        azimuth = t;
        return true;
    }
    // No straight: the element starting here, at the road's end the one
    // ending here, as at any chainage.
    const RodElementT e = hasAfter ? rodElementOf(at, after) : rodElementOf(before, at);
    double x = 0.0, y = 0.0;
    return evaluateRodElement(e, chainage, 0.0, ROD_HALF_PI, x, y, azimuth);
}

// Starts at the nearest principal point and moves the chainage by the distance still lying along
// the tangent. Returns 0 when found, 2 when the foot point leaves the road, and 1 when there is no
// start, the element fails or the steps run out; the located values are set only with 0.
int RodDataC::rodChainageOffsetOfPoint(double x, double y)
{
    BusyStateGuardC busy;
    m_locatedChainage = m_locatedOffset = m_locatedAzimuth = m_locatedRadius = INVALID_DOUBLE;
    rodReadRoadRange();
    double c = rodNearestPrincipalChainage(x, y, INVALID_DOUBLE);
    if (!isValidDouble(c))
        return 1;
    // A point near the centre of a curve can make the steps alternate: the
    // search gives up after a bounded number of them.
    for (int step = 0; step < ROD_MAX_STEPS; ++step)
    {
        int before = -1;
        int after = -1;
        const int found = findInRoad(c, before, after);
        if (found != 0)
            return found;
        const RodElementT e = rodElementOf(m_road, before, after);
        double fx = 0.0, fy = 0.0, t = 0.0;
        if (!evaluateRodElement(e, c, 0.0, ROD_HALF_PI, fx, fy, t))
            return 1;
        // The direction to the target as seen from the tangent, so its cosine part lies along the
        // road and its sine part across it.
        double b = rodAzimuth(fx, fy, x, y) - t;
        if (b < 0.0)
            b += ROD_TWO_PI;
        const double s = rodDistance(fx, fy, x, y);
        const double along = s * std::cos(b);
        // On a straight one move suffices: a target 30 ahead and 4 across gives along = 30, and
        // the next pass finds 0 along and offset 4. On curves the tangent changes and more passes
        // follow, possibly into another element.
        if (std::fabs(along) >= 0.001)
        {
            c += along;
            continue;
        }
        // The rest below a millimetre is added without evaluating the element again.
        m_locatedChainage = c + along;
        m_locatedOffset = s * std::sin(b);
        m_locatedAzimuth = t;
        m_locatedDirection = e.direction;
        if (e.kind == ROD_CURVE)
        {
            m_locatedRadius = e.r1;
        }
        else if (e.kind == ROD_SPIRAL)
        {
            const double length = e.c2 - e.c1;
            const double rb = e.r1 > e.r2 ? e.r1 : e.r2;
            const double rs = e.r1 > e.r2 ? e.r2 : e.r1;
            const double lx = (e.r1 > ROD_INFINITE_RADIUS || e.r2 > ROD_INFINITE_RADIUS)
                                  ? length
                                  : length * rb / std::fabs(e.r1 - e.r2);
            // Distance from the small end; lx less this is the length from the origin, and the
            // radius follows from the constant product. With radii 400 and 200 over length 50, lx
            // is 100, and halfway the radius is 100 * 200 / 75 = 266.7.
            const double fromSmall = e.r1 <= e.r2 ? std::fabs(c - e.c1) : std::fabs(c - e.c2);
            // At the spiral's straight end the radius is infinite: unset.
            if (lx - fromSmall > 0.0)
                m_locatedRadius = e.direction * lx * rs / (lx - fromSmall);
        }
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- check

void RodDataC::rodCheckRoad(double& azimuthBreak, double& lengthDiscrepancy)
{
    // Both results are the largest values met at any point of the road. They stay zero when it has
    // fewer than two points.
    azimuthBreak = 0.0;
    lengthDiscrepancy = 0.0;
    BusyStateGuardC busy;
    rodReadRoadRange();
    if (m_pointCount < 2)
        return;
    // The chainages first, in record order: a box an element shows may
    // give way to a step that reads the road again.
    std::vector<double> chainages;
    chainages.reserve(m_road.points().size());
    for (const RodRoadPointsC::RodPointT& point : m_road.points())
        chainages.push_back(point.chainage);
    for (double v : chainages)
    {
        int before = -1;
        int after = -1;
        double endAzimuth = INVALID_DOUBLE;
        double startAzimuth = INVALID_DOUBLE;
        // A tenth of a millimetre before the point selects the element ending there, and the same
        // step after it selects the one starting there. The tangents are still evaluated at the
        // point itself, so the probe does not enter the comparison.
        if (findInRoad(v - 0.0001, before, after) == 0)
        {
            const RodElementT e = rodElementOf(m_road, before, after);
            rodTangentOnElement(e, v, endAzimuth);
            const double chord = rodDistance(e.x1, e.y1, e.x2, e.y2);
            const double length = e.c2 - e.c1;
            double discrepancy = 0.0;
            switch (e.kind)
            {
            case ROD_STRAIGHT:
                discrepancy = std::fabs(chord - length);
                break;
            case ROD_CURVE:
            {
                // A chord longer than the diameter has no arc: not raised.
                const double ratio = chord / (2.0 * e.r1);
                // The arc over the chord is compared with the chainage length: for r = 100 and
                // chord 100 the ratio is 0.5 and the arc 200 * pi/6 = 104.72.
                if (ratio <= 1.0)
                    discrepancy = std::fabs(2.0 * e.r1 * std::asin(ratio) - length);
                break;
            }
            case ROD_SPIRAL:
                // Raises the caller's maximum directly, so the local discrepancy stays zero and
                // the test below changes nothing.
                checkRodSpiralLength(lengthDiscrepancy, e);
                break;
            default:
                discrepancy = ROD_UNMEASURABLE;
                break;
            }
            if (discrepancy > lengthDiscrepancy)
                lengthDiscrepancy = discrepancy;
        }
        if (findInRoad(v + 0.0001, before, after) == 0)
            rodTangentOnElement(rodElementOf(m_road, before, after), v, startAzimuth);
        // The road's start has no element before it and its end none after it, so neither can
        // count as a break.
        if (isValidDouble(endAzimuth) && isValidDouble(startAzimuth))
        {
            const double jump = rodAngleDifference(endAzimuth, startAzimuth);
            if (jump > azimuthBreak)
                azimuthBreak = jump;
        }
    }
}

// No closed formula gives a spiral's length from its chord, so the length is approached in steps
// and then compared with the chainage difference. Radii that make no spiral report
// ROD_UNMEASURABLE, unless a larger value is already there.
void RodDataC::checkRodSpiralLength(double& lengthDiscrepancy, const RodElementT& e)
{
    const double chord = rodDistance(e.x1, e.y1, e.x2, e.y2);
    const double length = e.c2 - e.c1;
    if (std::fabs(e.r1 - e.r2) < 0.0001 || (rodDataInfinite(e.r1) && rodDataInfinite(e.r2)))
    {
        if (ROD_UNMEASURABLE > lengthDiscrepancy)
            lengthDiscrepancy = ROD_UNMEASURABLE;
        return;
    }
    // The chord is a close first guess, as the spiral is slightly longer. It remains the result
    // when the bend is too strong for the search to be tried.
    double s = chord;
    if (rodDataInfinite(e.r1) || rodDataInfinite(e.r2))
    {
        const double r = rodDataInfinite(e.r1) ? e.r2 : e.r1;
        if (chord / (2.0 * r) < ROD_HALF_PI)
        {
            for (int step = 0; step < ROD_MAX_STEPS; ++step)
            {
                // What the trial chord lacks is added to the length. For chord 100 and radius 500
                // the first trial gives about 99.956, so s becomes about 100.044, and the next
                // error is within the limit.
                const double err = chord - rodSpiralChord(s, r);
                s += err;
                if (std::fabs(err) <= 0.0001)
                    break;
            }
        }
    }
    else
    {
        const double rb = e.r1 > e.r2 ? e.r1 : e.r2;
        const double rs = e.r1 > e.r2 ? e.r2 : e.r1;
        double lb = s * rs / (rb - rs);
        if (chord / (2.0 * rs) < ROD_HALF_PI)
        {
            for (int step = 0; step < ROD_MAX_STEPS; ++step)
            {
                const double err = chord - rodSpiralEndsChord(lb, rb, lb + s, rs);
                s += err;
                // The distance from the origin depends on the length, so it has to follow each new
                // s; otherwise the two ends would lie on different clothoids.
                lb = s * rs / (rb - rs);
                if (std::fabs(err) <= 0.0001)
                    break;
            }
        }
    }
    const double discrepancy = std::fabs(length - s);
    if (discrepancy > lengthDiscrepancy)
        lengthDiscrepancy = discrepancy;
}

// The chord from the origin to the point at length l, where the radius is r.
double RodDataC::rodSpiralChord(double l, double r)
{
    double u = 0.0;
    double v = 0.0;
    rodSpiralCoordinates(l, r, l, u, v);
    return std::sqrt(u * u + v * v);
}

// Both points must belong to one clothoid, so l1 * r1 has to equal l2 * r2; the way lb is derived
// in checkRodSpiralLength ensures that.
double RodDataC::rodSpiralEndsChord(double l1, double r1, double l2, double r2)
{
    double u1 = 0.0, v1 = 0.0, u2 = 0.0, v2 = 0.0;
    rodSpiralCoordinates(l1, r1, l1, u1, v1);
    rodSpiralCoordinates(l2, r2, l2, u2, v2);
    return rodDistance(u1, v1, u2, v2);
}

// ---------------------------------------------------------------- basics

double RodDataC::rodAzimuth(double x1, double y1, double x2, double y2)
{
    // Equal x is settled first because the quotient below would divide by zero. Coinciding points
    // give 0, not an unset value.
    if (x1 == x2)
    {
        if (y1 == y2)
            return 0.0;
        return y2 > y1 ? ROD_HALF_PI : ROD_THREE_HALF_PI;
    }
    // The angle is taken without its sign and then placed in its quadrant: towards (-1, 1) from
    // the origin it is pi - pi/4, towards (1, -1) it is 2 pi - pi/4.
    const double r = std::atan(std::fabs((y2 - y1) / (x2 - x1)));
    if (y2 >= y1 && x2 > x1)
        return r;
    if (y2 >= y1 && x2 < x1)
        return ROD_PI - r;
    if (y2 < y1 && x2 < x1)
        return r + ROD_PI;
    return ROD_TWO_PI - r;
}

double RodDataC::rodDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// The shorter way round, at most pi: 6.2 and 0.1 differ by 0.18, not by 6.1. Both angles must
// already lie within one turn.
double RodDataC::rodAngleDifference(double a1, double a2)
{
    const double d = std::fabs(a1 - a2);
    return d > ROD_PI ? ROD_TWO_PI - d : d;
}

// An exponent of 0 gives 1 even for a base of 0, which the first term of the series needs.
double RodDataC::rodPower(double x, int n)
{
    double result = 1.0;
    for (int i = 0; i < n; ++i)
        result *= x;
    return result;
}

// Kept as a double because the series asks for factorials far beyond 20!, the last that fits
// 64-bit integers.
double RodDataC::rodFactorial(int n)
{
    double result = 1.0;
    for (int i = 2; i <= n; ++i)
        result *= i;
    return result;
}

// Here a is the radius at length b from the origin. Only their product counts, so either end of a
// spiral describes the same curve.
void RodDataC::rodSpiralCoordinates(double l, double a, double b, double& u, double& v)
{
    const double c = 2.0 * a * b;
    u = rodDataSeries(l, c, 1);
    v = rodDataSeries(l, c, 3);
}

void RodDataC::rodNormalize(double& azimuth)
{
    // An infinite or missing value would never leave the loops.
    if (!std::isfinite(azimuth) || !isValidDouble(azimuth))
        return;
    // Brings the angle into the range from 0 up to, but not including, a full turn: -pi/2 becomes
    // 3 pi/2.
    while (azimuth < 0.0)
        azimuth += ROD_TWO_PI;
    while (azimuth >= ROD_TWO_PI)
        azimuth -= ROD_TWO_PI;
}

// ---------------------------------------------------------------- stepping

namespace
{
// rodCurrentPointLabel adds the element kind to this id, so the texts of the kinds have to follow
// one another in the order of the kind numbers.
constexpr TEXT_ID RODDATA_STRAIGHT_TEXT = 13636;
constexpr TEXT_ID RODDATA_MIDPOINT_TEXT = 13639;
constexpr const char* RODDATA_MIDPOINT_LABEL = "QZ";
constexpr const char* RODDATA_END_POINT_WORD = "End Point";
const char RODDATA_DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The largest millimetre counts the id's six chainage and four offset
// digits can carry (the chainage held to 32 bits as stored ids are).
constexpr long long RODDATA_MAX_CHAINAGE_MM = 4294967295LL;
// 14776335 millimetres, an offset of up to 14776.335.
constexpr long long RODDATA_MAX_OFFSET_MM = 62LL * 62 * 62 * 62 - 1;

// The element words are the same in every language.
const char* rodDataElementWord(std::int32_t kind)
{
    switch (kind)
    {
    case RodDataC::ROD_STRAIGHT:
        return "Straight";
    case RodDataC::ROD_CURVE:
        return "Curve";
    case RodDataC::ROD_SPIRAL:
        return "Spiral";
    default:
        return RODDATA_END_POINT_WORD;
    }
}

// rodStepStakeChainage joins two of these at a principal point, as in "ZH" where a straight gives
// way to a spiral. Kinds without a letter add nothing.
const char* rodDataLetter(std::int32_t kind)
{
    switch (kind)
    {
    case RodDataC::ROD_STRAIGHT:
        return "Z";
    case RodDataC::ROD_CURVE:
        return "Y";
    case RodDataC::ROD_SPIRAL:
        return "H";
    default:
        return "";
    }
}

double rodDataChainage(const FSPrincipalPTC& point)
{
    double c = INVALID_DOUBLE;
    RodDataC::rodChainageOf(point, c);
    return c;
}

// Base-62 digits of value, the most significant first, leading zeros left
// out, at most `places` of them.
void rodDataAppendDigits(FixStringT& id, long long value, int places)
{
    // The value must be below 62 to the power of places, or the first digit would fall outside the
    // table. Zero appends nothing, so the caller adds its own "0". For example, 1015 = 16 * 62 +
    // 23 becomes "GN".
    long long place = 1;
    for (int i = 1; i < places; ++i)
        place *= 62;
    bool started = false;
    for (; place >= 1; place /= 62)
    {
        const int digit = static_cast<int>(value / place);
        value %= place;
        if (digit == 0 && !started)
            continue;
        started = true;
        id.appendChar(RODDATA_DIGITS[digit]);
    }
}

// The reverse of RODDATA_DIGITS; the two orders must agree or stored ids would unpack to other
// numbers. Signs and other characters give -1.
int rodDataDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 36;
    return -1;
}
} // namespace

// Moves to the next multiple of the interval, but stops earlier at the midpoint of a curve or at a
// principal point on the way. A negative interval steps back. With a zero interval, an unset
// chainage or a target off the road, both chainage and label stay as they were.
void RodDataC::rodStepStakeChainage(FixStringT& label)
{
    const std::int32_t n = m_interval;
    const double c = m_stakeChainage;
    if (n == 0 || !isValidDouble(c))
        return;
    rodReadRoadRange();
    // a and b enclose the present chainage, before and after the new one; comparing the two pairs
    // tells whether the step crosses a principal point.
    FSPrincipalPTC a;
    FSPrincipalPTC b;
    if (rodFindPrincipalPoints(c, a, b) != 0)
        return;
    double next = c + n;
    // Onto the grid of the interval, by whole metres.
    const long long whole = static_cast<long long>(std::trunc(next));
    if (n > 0)
    {
        // Rounds down: from 105 with interval 20 the sum 125 becomes 120, so the first step after
        // an odd chainage is a short one.
        next = static_cast<double>(n) * static_cast<double>(whole / n);
    }
    else
    {
        // Stepping back rounds up instead: from 105 with -20 the sum is 85, q is -4 and the grid
        // value 80 lies below it, so q - 1 gives 100.
        const long long q = whole / n;
        if (next - static_cast<double>(n) * static_cast<double>(q) > 0.0001)
            next = static_cast<double>(n) * static_cast<double>(q - 1);
    }
    // Going forward, the last stop is the road's end, whether or not it lies on the grid.
    if (next > m_roadEnd)
        next = m_roadEnd;
    FSPrincipalPTC before;
    FSPrincipalPTC after;
    if (rodFindPrincipalPoints(next, before, after) != 0)
        return; // below the road start: where it was
    m_stakeChainage = next;
    label.format("%s", rodDataElementWord(before.getElementKind()));
    const double ca = rodDataChainage(a);
    const double cb = rodDataChainage(b);
    if (a.getElementKind() == ROD_CURVE)
    {
        // On a curve from 100 to 160 a step from 120 by 20 stops at 130 instead of 140. The strict
        // comparison with c lets the next step leave the midpoint again.
        const double m = (ca + cb) / 2.0;
        if ((m <= next && m > c) || (m >= next && m < c))
        {
            m_stakeChainage = m;
            label.format("%s", RODDATA_MIDPOINT_LABEL);
            return;
        }
    }
    if (n > 0)
    {
        // The new chainage lies in the element that starts where the present one ends, so the step
        // stops at that joint: with a joint at 150, going from 140 by 20 gives 150, not 160.
        if (cb == rodDataChainage(before))
        {
            if (c != cb)
                m_stakeChainage = cb;
            label.format("%s%s", rodDataLetter(a.getElementKind()), rodDataLetter(before.getElementKind()));
        }
    }
    else if (rodDataChainage(after) == ca)
    {
        // Standing on the joint already, the step back keeps the grid value; otherwise the joint
        // would never be left.
        if (c != ca)
            m_stakeChainage = ca;
        label.format("%s%s", rodDataLetter(before.getElementKind()), rodDataLetter(a.getElementKind()));
    }
}

// Each kind is written only if its point exists, so callers set both beforehand. The element
// ending at the chainage is described by the nearest point below it.
bool RodDataC::rodKindsAt(double chainage, std::int32_t& starting, std::int32_t& ending)
{
    BusyStateGuardC busy;
    const RodRoadPointsC& road = readRoad();
    const int at = road.firstAt(chainage);
    const int before = road.nearestBelow(chainage, RodRoadPointsC::BELOW);
    if (at >= 0)
        starting = rodDataPoint(road, at).getElementKind();
    if (before >= 0)
        ending = rodDataPoint(road, before).getElementKind();
    return at >= 0 && before >= 0;
}

// The label for the chainage as it stands, without moving it. An unset chainage or one off the
// road leaves the label alone.
void RodDataC::rodCurrentPointLabel(FixStringT& label)
{
    const double c = m_stakeChainage;
    if (!isValidDouble(c))
        return;
    rodReadRoadRange();
    FSPrincipalPTC p1;
    FSPrincipalPTC p2;
    if (rodFindPrincipalPoints(c, p1, p2) != 0)
        return;
    const double c1 = rodDataChainage(p1);
    const double c2 = rodDataChainage(p2);
    const std::int32_t kind = p1.getElementKind();
    if (kind == ROD_CURVE && std::fabs((c1 + c2) / 2.0 - c) < 0.0001)
    {
        label.loadText(RODDATA_MIDPOINT_TEXT);
        return;
    }
    label.format("%s", rodDataElementWord(kind));
    // Inside an element the plain word is enough, and at the road's start no element ends. The
    // exact comparison decides whether this is a principal point.
    if (kind == ROD_END_POINT || c == m_roadStart || (c != c1 && c != c2))
        return;
    // At a principal point: the element ending there, then the one
    // starting there. The neighbour is taken by chainage, as the job's list
    // holds the points in the order they were entered.
    std::int32_t starting = ROD_END_POINT;
    std::int32_t ending = ROD_END_POINT;
    if (!rodKindsAt(c, starting, ending))
        return;
    // Keeps the text ids below within the element texts; a point that starts no element, such as
    // an end point, keeps the word set above.
    if (starting < ROD_STRAIGHT || starting > ROD_SPIRAL || ending < ROD_STRAIGHT || ending > ROD_SPIRAL)
        return;
    FixStringT first;
    FixStringT second;
    FixStringT straight;
    // The id of the straight's text serves as the base for the kind numbers, which the check above
    // has limited.
    first.loadText(static_cast<TEXT_ID>(RODDATA_STRAIGHT_TEXT + ending));
    second.loadText(static_cast<TEXT_ID>(RODDATA_STRAIGHT_TEXT + starting));
    straight.loadText(RODDATA_STRAIGHT_TEXT);
    label = first;
    // Single letters read together; words get a dash between them.
    if (!(straight.length() == 1 && straight.data()[0] == u'Z'))
        label.appendChar('-');
    label.append(second);
}

// Packs both values as base-62 millimetres around the sign of the offset: chainage 1.015 and
// offset -2.5 become 1015 and 2500, so the id is "GN-eK". A negative chainage is refused, as the
// id has no place for its sign. On false the id is empty.
bool RodDataC::makeRodPointId(double chainage, double offset, FixStringT& id)
{
    id.clear();
    if (!isValidDouble(chainage) || !isValidDouble(offset) || !std::isfinite(chainage) || !std::isfinite(offset))
        return false;
    if (chainage < 0.0)
        return false;
    // To the nearest millimetre: a truncation would store 1.015 as 1.014.
    const double chainageMm = std::round(chainage * 1000.0);
    const double offsetMm = std::round(std::fabs(offset) * 1000.0);
    if (chainageMm > static_cast<double>(RODDATA_MAX_CHAINAGE_MM) ||
        offsetMm > static_cast<double>(RODDATA_MAX_OFFSET_MM))
        return false;
    rodDataAppendDigits(id, static_cast<long long>(chainageMm), 6);
    if (id.isEmpty())
        id.appendChar('0');
    id.appendChar(offset < 0.0 ? '-' : '+');
    rodDataAppendDigits(id, static_cast<long long>(offsetMm), 4);
    // True for a one-digit chainage with a zero offset, which becomes for instance "0+0". After a
    // longer chainage a zero offset ends the id at its sign, as in "GN+", and unpackRodPointId
    // reads that as zero too.
    if (id.length() == 2)
        id.appendChar('0');
    return true;
}

// Reads from the end, so each digit's weight is known without counting places first. "GN-eK" gives
// 20 + 40 * 62 = 2500, thus -2.5, and then 23 + 16 * 62 = 1015, thus 1.015. A null id gives zero
// for both.
void RodDataC::unpackRodPointId(const char* id, double& chainage, double& offset)
{
    double offsetPart = 0.0;
    double chainagePart = 0.0;
    double place = 1.0;
    bool signMet = false;
    const std::size_t length = id != nullptr ? std::strlen(id) : 0;
    for (std::size_t i = length; i-- > 0;)
    {
        const char c = id[i];
        const int digit = rodDataDigitValue(c);
        if (!signMet)
        {
            if (digit >= 0)
            {
                offsetPart += digit * place;
                place *= 62.0;
            }
            else if (c == '+' || c == '-')
            {
                // The sign closes the offset: it is scaled from millimetres here, and the weight
                // starts again at 1 for the chainage digits.
                offsetPart *= c == '-' ? -0.001 : 0.001;
                signMet = true;
                place = 1.0;
            }
            continue;
        }
        if (digit >= 0)
        {
            chainagePart += digit * place;
            place *= 62.0;
        }
    }
    chainage = chainagePart * 0.001;
    offset = offsetPart;
}
