#pragma once

#include "app/framework/CoordPointC.h"

// The foot of the perpendicular from point 4 onto the plane through points 1
// to 3: one routine for the offsets program's plane method and the
// coordinate-geometry plane task. The foot's plan position is cleared first;
// a point lacking a coordinate ends it with false. The axis of the normal's
// dominant component (ties to northing, then easting) and the test value w
// are written as soon as they are known; |w| < 0.01 (the points span no
// plane) ends it with false. On success the foot (all three coordinates)
// and the distance are written. The order of operations is fixed: it shows
// in the last digits.
bool computePlaneOffset(const CoordPointC& p1, const CoordPointC& p2, const CoordPointC& p3, const CoordPointC& p4,
                        CoordPointC& foot, double& distance, CoordPointC& axis, double& test);
