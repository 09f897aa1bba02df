#pragma once
#include "app/programs/roads/alignment/SegmentC.h"

// A straight in the plan or a straight grade in the profile.
class LineC : public SegmentC
{
public:
    LineC();
    ~LineC() override = default;

    // 1 done; 0 for coincident or missing end points (nothing changed).
    int setFromPoints(const GmpPointC& start, const GmpPointC& end);
    // Azimuth (clockwise from north) from the start to the end point.
    double azimuth() const;
    // Direction (counter-clockwise from east) from the start to the end.
    double direction() const;

    double length(PathKind mode) override;
    double startAzimuth() override;
    double endAzimuth() override;
    int pointAt(double s, double offset, GmpPointC* out, PathKind mode) override;
    int projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                     double* direction) override;
};
