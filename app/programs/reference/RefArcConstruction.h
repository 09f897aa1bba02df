#pragma once
#include "app/programs/reference/RLICoordPointC.h"

// The constructions of the reference arc from its entered points.
// centreFromChord works with bearings (from north towards east); the others
// with directions counted counter-clockwise from east, in [0, 2 pi).

// Codes of intersectLines and centreFromThreePoints.
enum RefArcCodeT : int
{
    REF_ARC_OK = 0,
    REF_ARC_NO_PLAN = -1,
    REF_ARC_PARALLEL = -2,
};

// The centre of the arc of signed radius from start to end: a positive
// radius puts it to the right of the chord (the arc runs clockwise). A radius
// up to 0.00001 short of half the chord gives the chord's middle; a shorter
// one, coincident points or a missing value leave the centre without east,
// north and height. Only the centre's coordinates are written.
void centreFromChord(RLICoordPointC& centre, RLICoordPointC start, RLICoordPointC end, double signedRadius);
// Direction and distance from `from` to `to` (outs may be null); answers the
// distance. A point without plan position gives no meaningful answer: the
// callers test the points first.
double directionAndDistance(const RLICoordPointC& to, const RLICoordPointC& from, double* direction,
                            double* distance);
// The intersection of the line through a in direction dirA with the line
// through b in direction dirB; the signed distances along each line from its
// point (outs may be null, no value when the point is the intersection).
// The out point is reset first.
int intersectLines(RLICoordPointC& out, const RLICoordPointC& a, double dirA, const RLICoordPointC& b, double dirB,
                   double* alongA, double* alongB);
// The centre of the circle through first, second and third (start, end and
// a point between them); the out point is left unchanged unless the answer
// is REF_ARC_OK. Two coincident points give REF_ARC_PARALLEL.
int centreFromThreePoints(RLICoordPointC& out, RLICoordPointC first, RLICoordPointC second, RLICoordPointC third);
// True when the way first -> third -> second turns clockwise.
bool turnsClockwise(RLICoordPointC first, RLICoordPointC second, RLICoordPointC third);
