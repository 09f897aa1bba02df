#pragma once
#include "app/services/GmpPointC.h"

// A point of the alignment kernel: a plan point (easting, northing) or, in a
// profile, chainage and height. A class of its own so that element end
// points and the points callers pass are told apart from other plan points.
class RoadPointC : public GmpPointC
{
public:
    RoadPointC();
    RoadPointC(const FixStringT& name, double x, double y);
    RoadPointC(double x, double y);
    RoadPointC(const RoadPointC& other) = default;
    RoadPointC& operator=(const RoadPointC& other) = default;
    ~RoadPointC() override = default;
};
