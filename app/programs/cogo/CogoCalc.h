#pragma once

#include "app/framework/CoordPointC.h"
#include "app/framework/PlanCoordPointC.h"

// The plane computations of the coordinate-geometry tasks as free functions
// over explicit values: no dialog, no pool, no task state. They compute with
// the fifteen-digit pi below (the instrument's figures depend on it) and in
// the order of operations given, since that order shows in the last digits.
// A value without value is INVALID_DOUBLE; an input coordinate without value
// makes the results that depend on it missing, and the task then fails. Each
// answers false when the task has no solution; its results then have no
// value.

constexpr double COGO_PI = 3.14159265358979;
constexpr double COGO_HALF_PI = 1.570796326794895;
constexpr double COGO_THREE_HALF_PI = 4.712388980384685;
constexpr double COGO_TWO_PI = 6.28318530717958;

// Bearing from north towards east in [0, 2 pi): atan2 of the easting
// difference over the northing difference.
double cogoBearing(const PlanCoordPointC& from, const PlanCoordPointC& to);
// The point lies ahead of (or on) from along the bearing: the projection of
// from->point on the bearing is not negative.
bool cogoIsAhead(const PlanCoordPointC& from, double bearing, const PlanCoordPointC& point);

struct CogoInverseT
{
    double bearing = INVALID_DOUBLE;
    double distance = INVALID_DOUBLE;
    double heightDiff = INVALID_DOUBLE;
    double slopeDistance = INVALID_DOUBLE;
    double grade = INVALID_DOUBLE;
};

// Bearing, horizontal distance and, with both heights, height difference,
// slope distance and grade (none below 0.003 m horizontal distance).
bool cogoInverse(const CoordPointC& from, const CoordPointC& to, CogoInverseT& out);
// The point at distance along the bearing, offset to the right (positive)
// or the left (negative).
bool cogoTraverse(const PlanCoordPointC& from, double bearing, double distance, double offset,
                  PlanCoordPointC& out);
// The crossing of two rays ahead of both start points.
bool cogoBearingBearing(const PlanCoordPointC& p1, double bearing1, const PlanCoordPointC& p2, double bearing2,
                        PlanCoordPointC& out);
// The ray from p1 on the circle around p2: the first solution ahead of p1 in
// first, the second in second (missing for a tangent or when only one lies
// ahead).
bool cogoBearingDistance(const PlanCoordPointC& p1, double bearing, const PlanCoordPointC& p2, double radius,
                         PlanCoordPointC& first, PlanCoordPointC& second);
// The two circles' crossings: left of p1->p2 first; touching circles give
// one.
bool cogoDistanceDistance(const PlanCoordPointC& p1, double radius1, const PlanCoordPointC& p2, double radius2,
                          PlanCoordPointC& first, PlanCoordPointC& second);
// The crossing of the unbounded lines p1-p2 and p3-p4; false for parallel
// lines, a point missing or a line of two equal points.
bool cogoFourPoints(const PlanCoordPointC& p1, const PlanCoordPointC& p2, const PlanCoordPointC& p3,
                    const PlanCoordPointC& p4, PlanCoordPointC& out);
// Foot, signed distance along (negative behind p1) and signed offset
// (negative left) of point against the line p1->p2.
bool cogoDistanceOffset(const PlanCoordPointC& p1, const PlanCoordPointC& p2, const PlanCoordPointC& point,
                        PlanCoordPointC& foot, double& along, double& offset);
// The point at along and offset from the line p1->p2, and its foot on the
// line.
bool cogoPointByDistanceOffset(const PlanCoordPointC& p1, const PlanCoordPointC& p2, double along, double offset,
                               PlanCoordPointC& out, PlanCoordPointC& foot);
// The point at length from start in the direction p1->p2 (backwards for a
// negative length); start is whichever end the caller chose, or missing.
bool cogoLineExtension(const PlanCoordPointC& p1, const PlanCoordPointC& p2, const PlanCoordPointC& start,
                       double length, PlanCoordPointC& out);
