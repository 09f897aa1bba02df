#pragma once
#include "app/programs/roads/alignment/SegmentC.h"

// A circular arc in the plan or a circular vertical curve in the profile,
// always the shorter arc between its end points.
class CurveC : public SegmentC
{
public:
    CurveC();
    ~CurveC() override = default;

    // 1 done; 0 for coincident end points, a missing, zero or unreadable
    // radius, or a chord longer than the diameter (nothing changed).
    int setFromPoints(const GmpPointC& start, const GmpPointC& end, double radius);
    double getRadius() const { return m_radius; }
    // The centre as the stake-out asks for it: 1 when both coordinates are
    // valid.
    int centerPoint(GmpPointC& out) const;

    double length(PathKind mode) override;
    double startAzimuth() override;
    double endAzimuth() override;
    int pointAt(double s, double offset, GmpPointC* out, PathKind mode) override;
    int projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                     double* direction) override;

private:
    // The centre of the circle of that signed radius through both ends.
    bool centreFor(double radius, GmpPointC& centre) const;
    double directionAtEnd(const GmpPointC& end) const;

    double m_radius = INVALID_DOUBLE;
    // The setter found the chord within 0.001 % of the diameter: a half
    // circle about the chord's midpoint.
    bool m_halfCircle = false;
};
