#pragma once

class CoordPointC;
class FixStringT;

// The identity check of three points that span a plane (the COGO plane task
// and the offsets program's plane method): the first of the pairs (1, 2),
// (1, 3), (2, 3) found identical in space (within 0.001 m in plan and in
// height, the first point with a height) loses its three coordinates (the
// source words stay) and both ids, and the coinciding-points box is shown.
// True when no pair coincides.
bool cogoCheckDistinctPlanePoints(CoordPointC* const (&points)[3], FixStringT* const (&ids)[3]);

// The four points of a plane offset coincide: each of east, north and
// height differs by less than 0.001 m across the pairs (1, 2), (1, 3),
// (1, 4), (2, 3) and (3, 4). The COGO plane task and the offsets program's
// plane method test the same way before their computation.
bool cogoPlanePointsCoincide(const CoordPointC* const (&points)[4]);
