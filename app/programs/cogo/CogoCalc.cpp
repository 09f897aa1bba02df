/*
 * Solves plane construction tasks on east and north coordinates, with bearings in radians
 * clockwise from north, so sine goes with east and cosine with north. The solvers test their
 * inputs for the missing marker, compute on plain doubles, write points through cogoCalcSet and
 * answer whether a usable result came out. Ray tasks intersect unbounded lines first and then drop
 * crossings that cogoIsAhead places behind a start point. No state is kept between calls. Several
 * solvers clear or write a result before they finish reading their inputs, so result points have
 * to be separate objects from input points.
 */
#include "app/programs/cogo/CogoCalc.h"

#include <cmath>

namespace
{
// Tolerances of the tasks.
constexpr double COGOCALC_INVERSE_LIMIT = 0.003;
constexpr double COGOCALC_SLOPE_LIMIT = 1e-14;
constexpr double COGOCALC_STEEP_SLOPE = 1e20;
// A real tangent taken just outside the 1e-14 angle limit is in the order of 1e14, so a slope
// above 1e19 can only be the 1e20 substitute.
constexpr double COGOCALC_STEEP_TEST = 1e19;
// Bounds for the ratio of the centre's distance from the ray to the radius; between them it counts
// as exactly 1. With a radius of 100, a ray that misses the circle by just under 0.001 still
// touches it.
constexpr double COGOCALC_TANGENT_LOW = 0.99999;
constexpr double COGOCALC_TANGENT_HIGH = 1.00001;
constexpr double COGOCALC_SAME_SOLUTION = 1e-8;

bool cogoCalcValid(double value)
{
    return isValidDouble(value);
}

bool cogoCalcValid(const PlanCoordPointC& p)
{
    return isValidDouble(p.getEast()) && isValidDouble(p.getNorth());
}

void cogoCalcClear(PlanCoordPointC& p)
{
    p.setEast(INVALID_DOUBLE);
    p.setNorth(INVALID_DOUBLE);
}

// A result computed from values that all had values; otherwise missing (the
// marker would otherwise pass the arithmetic as a huge number).
void cogoCalcSet(PlanCoordPointC& p, bool inputs, double east, double north)
{
    // One infinite or NaN coordinate makes both missing, so no half-valid point leaves a solver
    // and an overflowing division needs no test of its own.
    const bool finite = std::isfinite(east) && std::isfinite(north);
    p.setEast(inputs && finite ? east : INVALID_DOUBLE);
    p.setNorth(inputs && finite ? north : INVALID_DOUBLE);
}
} // namespace

double cogoBearing(const PlanCoordPointC& from, const PlanCoordPointC& to)
{
    if (!cogoCalcValid(from) || !cogoCalcValid(to))
        return INVALID_DOUBLE;
    // atan2 gives negative angles for westward directions; the added turn lifts them before fmod
    // reduces the rest. Due west gives -1.5708 + 6.2832 = 4.7124. Two equal points give 0, the
    // same as due north, so callers that need a direction must test for equal points themselves.
    return std::fmod(std::atan2(to.getEast() - from.getEast(), to.getNorth() - from.getNorth()) + COGO_TWO_PI,
                     COGO_TWO_PI);
}

bool cogoIsAhead(const PlanCoordPointC& from, double bearing, const PlanCoordPointC& point)
{
    const double de = point.getEast() - from.getEast();
    const double dn = point.getNorth() - from.getNorth();
    const double d = std::sqrt(de * de + dn * dn);
    // The bearing difference needs no reduction because the cosine is periodic. From (0, 0) with
    // bearing 0, the point (5, -3) projects to -3 and is behind; a point equal to from has d = 0
    // and counts as ahead.
    return std::cos(cogoBearing(from, point) - bearing) * d >= 0.0;
}

bool cogoInverse(const CoordPointC& from, const CoordPointC& to, CogoInverseT& out)
{
    out = CogoInverseT();
    if (!cogoCalcValid(from) || !cogoCalcValid(to))
        return false;
    const double de = to.getEast() - from.getEast();
    const double dn = to.getNorth() - from.getNorth();
    // Points closer than the limit have no direction worth showing.
    if (std::fabs(de) > COGOCALC_INVERSE_LIMIT || std::fabs(dn) > COGOCALC_INVERSE_LIMIT)
        out.bearing = cogoBearing(from, to);
    else
        out.bearing = 0.0;
    out.distance = std::sqrt(de * de + dn * dn);
    if (cogoCalcValid(to.getHeight()) && cogoCalcValid(from.getHeight()))
    {
        const double dh = to.getHeight() - from.getHeight();
        out.heightDiff = dh;
        out.slopeDistance = std::sqrt(dh * dh + de * de + dn * dn);
    }
    // The bearing tests each axis, the grade tests the length: differences of 0.0025 on both axes
    // give bearing 0, yet the length 0.0035 still allows a grade. The grade is a plain ratio, a
    // rise of 2 over 50 being 0.04.
    if (std::fabs(out.distance) < COGOCALC_INVERSE_LIMIT || !cogoCalcValid(out.heightDiff))
        out.grade = INVALID_DOUBLE;
    else
        out.grade = out.heightDiff / out.distance;
    // Missing heights do not fail the task; they only leave the height difference, slope distance
    // and grade without value.
    return cogoCalcValid(out.bearing) && cogoCalcValid(out.distance);
}

bool cogoTraverse(const PlanCoordPointC& from, double bearing, double distance, double offset, PlanCoordPointC& out)
{
    const bool inputs = cogoCalcValid(from) && cogoCalcValid(bearing) && cogoCalcValid(distance) &&
                        cogoCalcValid(offset);
    const double e = from.getEast() + distance * std::sin(bearing);
    const double n = from.getNorth() + distance * std::cos(bearing);
    cogoCalcSet(out, inputs, e, n);
    // An offset of 0 takes the left branch and adds nothing.
    const double direction = offset > 0.0 ? bearing + COGO_HALF_PI : bearing - COGO_HALF_PI;
    // The sign of the offset has already chosen the side, hence the absolute value. From (100,
    // 200), bearing 0 and distance 10, the base is (100, 210); an offset of 2 gives (102, 210) and
    // -2 gives (98, 210).
    cogoCalcSet(out, inputs, e + std::sin(direction) * std::fabs(offset),
                n + std::cos(direction) * std::fabs(offset));
    return cogoCalcValid(out);
}

bool cogoBearingBearing(const PlanCoordPointC& p1, double bearing1, const PlanCoordPointC& p2, double bearing2,
                        PlanCoordPointC& out)
{
    const bool inputs = cogoCalcValid(p1) && cogoCalcValid(p2) && cogoCalcValid(bearing1) && cogoCalcValid(bearing2);
    if (!inputs)
    {
        cogoCalcClear(out);
        return false;
    }
    const double bearings[2] = {bearing1, bearing2};
    // Slopes are north over east. The substitute is positive for north and south alike, so two
    // vertical rays differ by 0 and are caught as parallel below.
    double slopes[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Bearings as mathematical angles; a ray due north or south gets a
        // substitute slope.
        const double a = std::fmod((COGO_HALF_PI - bearings[i]) + COGO_TWO_PI, COGO_TWO_PI);
        const bool steep =
            std::fabs(a - COGO_HALF_PI) < COGOCALC_SLOPE_LIMIT || std::fabs(a - COGO_THREE_HALF_PI) < COGOCALC_SLOPE_LIMIT;
        slopes[i] = steep ? COGOCALC_STEEP_SLOPE : std::tan(a);
    }
    const double m1 = slopes[0];
    const double m2 = slopes[1];
    if (std::fabs(m1 - m2) < COGOCALC_SLOPE_LIMIT)
    {
        // Parallel rays (this also keeps the division below finite).
        cogoCalcClear(out);
        return false;
    }
    double e = 0.0;
    double n = 0.0;
    if (m1 > COGOCALC_STEEP_TEST)
    {
        // With a vertical first ray the east is known, and the second line gives the north at that
        // east. The general formula would multiply the rounding error of e - p1 east by 1e20.
        e = p1.getEast();
        n = (p1.getEast() - p2.getEast()) * m2 + p2.getNorth();
    }
    else
    {
        // A vertical second ray needs no case of its own: m2 = 1e20 outweighs the other terms
        // above and below, e comes out as the east of p2, and n is then taken from the first line
        // with its ordinary slope.
        e = ((m1 * p1.getEast() + (p2.getNorth() - p1.getNorth())) - m2 * p2.getEast()) / (m1 - m2);
        n = (e - p1.getEast()) * m1 + p1.getNorth();
    }
    cogoCalcSet(out, true, e, n);
    // Rays meeting behind a start point have no crossing.
    if (cogoCalcValid(out) && cogoIsAhead(p1, bearing1, out) && cogoIsAhead(p2, bearing2, out))
        return true;
    cogoCalcClear(out);
    return false;
}

bool cogoBearingDistance(const PlanCoordPointC& p1, double bearing, const PlanCoordPointC& p2, double radius,
                         PlanCoordPointC& first, PlanCoordPointC& second)
{
    cogoCalcClear(first);
    cogoCalcClear(second);
    const bool inputs = cogoCalcValid(p1) && cogoCalcValid(p2) && cogoCalcValid(bearing) && cogoCalcValid(radius);
    // A radius of 0 has no solution (and no division).
    if (!inputs || radius == 0.0)
        return false;
    // Signed distance of the centre from the ray, positive to the right, divided by the radius.
    // For p1 (0, 0), bearing 0, centre (3, 10) and radius 5 it is 3 / 5 = 0.6.
    double s = ((p2.getEast() - p1.getEast()) * std::cos(bearing) - (p2.getNorth() - p1.getNorth()) * std::sin(bearing)) /
               radius;
    // Within the limit of 1 the ray touches the circle.
    if (s > COGOCALC_TANGENT_LOW && s < COGOCALC_TANGENT_HIGH)
        s = 1.0;
    else if (s > -COGOCALC_TANGENT_HIGH && s < -COGOCALC_TANGENT_LOW)
        s = -1.0;
    else if (s > 1.0 || s < -1.0 || !std::isfinite(s))
        return false;
    const double alpha = std::fmod(std::asin(s) + COGO_TWO_PI, COGO_TWO_PI);
    // The two directions from the centre to the crossings. In the example above, phi1 leads to (0,
    // 6), where the ray enters the circle, and phi2 to (0, 14), where it leaves.
    const double phi1 = (bearing + alpha) + COGO_PI;
    cogoCalcSet(first, true, p2.getEast() + radius * std::sin(phi1), p2.getNorth() + radius * std::cos(phi1));
    const double phi2 = bearing - alpha;
    cogoCalcSet(second, true, p2.getEast() + radius * std::sin(phi2), p2.getNorth() + radius * std::cos(phi2));
    if (!cogoIsAhead(p1, bearing, first))
        cogoCalcClear(first);
    if (!cogoIsAhead(p1, bearing, second))
        cogoCalcClear(second);
    // A start point inside the circle has the entry behind it. The exit then moves up, so that a
    // single solution is found in first.
    if (!cogoCalcValid(first) && cogoCalcValid(second))
    {
        first = second;
        cogoCalcClear(second);
    }
    // For a tangent both directions mean the same point but are built from different sums of the
    // rounded pi, so the comparison needs a tolerance.
    if (cogoCalcValid(first) && cogoCalcValid(second) &&
        std::fabs(first.getEast() - second.getEast()) < COGOCALC_SAME_SOLUTION &&
        std::fabs(first.getNorth() - second.getNorth()) < COGOCALC_SAME_SOLUTION)
        cogoCalcClear(second);
    return cogoCalcValid(first) || cogoCalcValid(second);
}

bool cogoDistanceDistance(const PlanCoordPointC& p1, double radius1, const PlanCoordPointC& p2, double radius2,
                          PlanCoordPointC& first, PlanCoordPointC& second)
{
    cogoCalcClear(first);
    cogoCalcClear(second);
    if (!cogoCalcValid(p1) || !cogoCalcValid(p2) || !cogoCalcValid(radius1) || !cogoCalcValid(radius2))
        return false;
    const double de = p2.getEast() - p1.getEast();
    const double dn = p2.getNorth() - p1.getNorth();
    const double az = cogoBearing(p1, p2);
    const double d = std::sqrt(de * de + dn * dn);
    // Coincident centres or a zero radius: no crossing (and no division).
    if (radius1 * d == 0.0 || d > radius1 + radius2)
        return false;
    // Cosine rule for the angle at p1 between the line to p2 and the line to a crossing. With p1
    // (0, 0), p2 (0, 10) and radii 6 and 8, c = (36 + 100 - 64) / 120 = 0.6, and the crossings are
    // (-4.8, 3.6) and (4.8, 3.6).
    const double c = ((radius1 * radius1 + d * d) - radius2 * radius2) / ((radius1 * d) * 2.0);
    // Catches a circle lying inside the other, which the sum of the radii does not: distance 10
    // with radii 20 and 5 gives 475 / 400. It also keeps acos within its domain.
    if (std::fabs(c) > 1.0)
        return false;
    const double gamma = std::acos(c);
    const double b1 = az - gamma;
    const double b2 = az + gamma;
    cogoCalcSet(first, true, p1.getEast() + radius1 * std::sin(b1), p1.getNorth() + radius1 * std::cos(b1));
    cogoCalcSet(second, true, p1.getEast() + radius1 * std::sin(b2), p1.getNorth() + radius1 * std::cos(b2));
    // Touching circles: one solution.
    if (first.getEast() == second.getEast() && first.getNorth() == second.getNorth())
        cogoCalcClear(second);
    return cogoCalcValid(first) || cogoCalcValid(second);
}

bool cogoFourPoints(const PlanCoordPointC& p1, const PlanCoordPointC& p2, const PlanCoordPointC& p3,
                    const PlanCoordPointC& p4, PlanCoordPointC& out)
{
    cogoCalcClear(out);
    if (!cogoCalcValid(p1) || !cogoCalcValid(p2) || !cogoCalcValid(p3) || !cogoCalcValid(p4))
        return false;
    if ((p1.getEast() == p2.getEast() && p1.getNorth() == p2.getNorth()) ||
        (p3.getEast() == p4.getEast() && p3.getNorth() == p4.getNorth()))
        return false;
    // Reduced to the centroid for numerical stability.
    const double me = (((p4.getEast() + p3.getEast()) + p2.getEast()) + p1.getEast()) * 0.25;
    const double mn = (((p4.getNorth() + p3.getNorth()) + p2.getNorth()) + p1.getNorth()) * 0.25;
    const double x1 = p1.getEast() - me;
    const double y1 = p1.getNorth() - mn;
    const double x2 = p2.getEast() - me;
    const double y2 = p2.getNorth() - mn;
    const double x3 = p3.getEast() - me;
    const double y3 = p3.getNorth() - mn;
    const double x4 = p4.getEast() - me;
    const double y4 = p4.getNorth() - mn;
    const double den = (y3 - y4) * (x1 - x2) - (x3 - x4) * (y1 - y2);
    if (den == 0.0)
        return false;
    // Cross products of each line's two reduced points. For (0, 0)-(4, 0) and (1, -1)-(1, 5) the
    // centroid is (1.5, 1), den = 24, a = 4 and b = -3; adding the centroid back gives the
    // crossing (1, 0).
    const double a = y2 * x1 - y1 * x2;
    const double b = y4 * x3 - y3 * x4;
    const double k = 1.0 / den;
    cogoCalcSet(out, true, (a * (x3 - x4) - b * (x1 - x2)) * k + me, (a * (y3 - y4) - b * (y1 - y2)) * k + mn);
    return cogoCalcValid(out);
}

bool cogoDistanceOffset(const PlanCoordPointC& p1, const PlanCoordPointC& p2, const PlanCoordPointC& point,
                        PlanCoordPointC& foot, double& along, double& offset)
{
    cogoCalcClear(foot);
    along = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    if (!cogoCalcValid(p1) || !cogoCalcValid(p2) || !cogoCalcValid(point))
        return false;
    const double e1 = p1.getEast();
    const double n1 = p1.getNorth();
    const double e3 = point.getEast();
    const double n3 = point.getNorth();
    const double de = p2.getEast() - e1;
    const double dn = p2.getNorth() - n1;
    const double alpha = cogoBearing(p1, p2);
    const double beta = alpha - COGO_HALF_PI;
    double fe = 0.0;
    double fn = 0.0;
    // The general case divides by tan(alpha), which is 0 here. Two equal line points also arrive
    // with bearing 0 and are rejected further down.
    if (alpha == 0.0)
    {
        fe = e1;
        fn = n3;
        along = std::fabs(n3 - n1);
        offset = std::fabs(e1 - e3);
    }
    else if (beta == 0.0)
    {
        fe = e3;
        fn = n1;
        along = std::fabs(e3 - e1);
        offset = std::fabs(n1 - n3);
    }
    else
    {
        const double m1 = std::tan(alpha);
        const double m2 = std::tan(beta);
        // Crosses the line with its perpendicular through the point, slopes being east over north.
        // For (0, 0), (10, 10) and point (0, 10), m1 = 1 and m2 = -1, so the foot is (5, 5) and
        // both lengths are 7.07.
        fn = (((n1 * m1 - e1) + e3) - n3 * m2) / (m1 - m2);
        fe = (((e1 / m1 - n1) + n3) - e3 / m2) / (1.0 / m1 - 1.0 / m2);
        along = std::sqrt((fe - e1) * (fe - e1) + (fn - n1) * (fn - n1));
        offset = std::sqrt((fe - e3) * (fe - e3) + (fn - n3) * (fn - n3));
    }
    cogoCalcSet(foot, true, fe, fn);
    // Both lengths are unsigned up to here. A turn of more than half a circle from the line to the
    // point means left: in the example above it is 7/4 pi, and the offset becomes -7.07.
    const double delta = std::fmod((cogoBearing(p1, point) - alpha) + COGO_TWO_PI, COGO_TWO_PI);
    if (delta > COGO_PI && offset > 0.0)
        offset = -offset;
    if (cogoCalcValid(foot) && !cogoIsAhead(p1, alpha, foot))
        along = -along;
    if (alpha != 0.0 && beta != 0.0 && std::tan(alpha) == std::tan(beta))
        foot.setEast(INVALID_DOUBLE);
    // One missing coordinate is enough to fail the test of the foot, and the closing block then
    // clears all three results.
    if (de == 0.0 && dn == 0.0)
        foot.setEast(INVALID_DOUBLE);
    if (cogoCalcValid(foot))
        return true;
    cogoCalcClear(foot);
    along = INVALID_DOUBLE;
    offset = INVALID_DOUBLE;
    return false;
}

bool cogoPointByDistanceOffset(const PlanCoordPointC& p1, const PlanCoordPointC& p2, double along, double offset,
                               PlanCoordPointC& out, PlanCoordPointC& foot)
{
    const bool inputs = cogoCalcValid(p1) && cogoCalcValid(p2) && cogoCalcValid(along) && cogoCalcValid(offset);
    const double de = p2.getEast() - p1.getEast();
    const double dn = p2.getNorth() - p1.getNorth();
    // Not reduced to [0, 2 pi): only its sine and cosine are taken.
    const double az = std::atan2(de, dn) + COGO_TWO_PI;
    // Along and offset as polar values around p1. For p1 (0, 0), p2 (0, 10), along 3 and offset 4,
    // dist is 5 and theta 0.9273, which gives the point (4, 3) and the foot (0, 3).
    const double dist = std::sqrt(along * along + offset * offset);
    const double theta = std::atan2(offset, along);
    const double phi = std::fmod((theta + az) + COGO_TWO_PI, COGO_TWO_PI);
    cogoCalcSet(out, inputs, p1.getEast() + std::sin(phi) * dist, p1.getNorth() + std::cos(phi) * dist);
    cogoCalcSet(foot, inputs, p1.getEast() + along * std::sin(az), p1.getNorth() + along * std::cos(az));
    // A line of one point has no direction.
    if (cogoCalcValid(out) && !(de == 0.0 && dn == 0.0))
        return true;
    cogoCalcClear(out);
    cogoCalcClear(foot);
    return false;
}

bool cogoLineExtension(const PlanCoordPointC& p1, const PlanCoordPointC& p2, const PlanCoordPointC& start,
                       double length, PlanCoordPointC& out)
{
    const bool inputs = cogoCalcValid(p1) && cogoCalcValid(p2) && cogoCalcValid(start) && cogoCalcValid(length);
    const double de = p2.getEast() - p1.getEast();
    const double dn = p2.getNorth() - p1.getNorth();
    const double az = cogoBearing(p1, p2);
    cogoCalcSet(out, inputs, start.getEast() + length * std::sin(az), start.getNorth() + length * std::cos(az));
    // Equal line points have bearing 0 and would extend due north, so they are refused here
    // although the computed point has values.
    if (cogoCalcValid(out) && !(de == 0.0 && dn == 0.0))
        return true;
    cogoCalcClear(out);
    return false;
}
