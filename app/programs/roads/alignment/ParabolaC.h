#pragma once
#include "app/programs/roads/alignment/SegmentC.h"

// A parabolic vertical curve of the profile (x chainage, y height).
class ParabolaC : public SegmentC
{
public:
    ParabolaC();
    ~ParabolaC() override = default;

    // From the end points and the parameter K (the signed radius at the
    // vertex; INVALID_DOUBLE for an infinite one, a straight grade). 0 for
    // coincident points, a chainage length below 0.00001, K zero or
    // unreadable.
    int setFromPoints(const GmpPointC& start, const GmpPointC& end, double parameter);
    // From the start point, both grades (rise per metre) and the chainage
    // length; equal grades give K INVALID_DOUBLE. 0 for a length below
    // 0.00001 or a value that is missing.
    int setFromGrades(const GmpPointC& start, double grade1, double grade2, double length);
    double getParameter() const { return m_parameter; }
    double getStartGrade() const;
    double getEndGrade() const;
    double chainageLength() const;

    int pointAt(double s, double offset, GmpPointC* out, PathKind mode) override;
    int projectPoint(const GmpPointC& p, PathKind mode, GmpPointC* out, double* along, double* offset,
                     double* direction) override;

private:
    double m_parameter = INVALID_DOUBLE;
    double m_startAngle = INVALID_DOUBLE;
    double m_endAngle = INVALID_DOUBLE;
};
