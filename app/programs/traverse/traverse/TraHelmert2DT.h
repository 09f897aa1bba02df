#pragma once
#include "app/services/GmpPointC.h"
#include "platform/CoreTypes.h"

// A 2-D similarity fit of target points on source points (rotation, with or
// without scale) about their means; a traverse without start orientation is
// turned onto its known closing point with it. A positive rotation turns
// bearings clockwise.
class TraHelmert2DT
{
public:
    // Means over n (the count given, not the points used); points whose
    // source lacks a coordinate are left out. Always true.
    bool fit(const GmpPointC* source, const GmpPointC* target, int n, bool keepScale);
    bool apply(const GmpPointC& in, GmpPointC& out) const;
    double getScale() const { return m_fitScale; }
    double getRotation() const { return m_rotation; }
    double getA() const { return m_a; }
    double getB() const { return m_b; }

private:
    double m_fitScale = INVALID_DOUBLE;
    double m_a = 1.0;
    double m_b = 0.0;
    double m_srcEast = 0.0;
    double m_srcNorth = 0.0;
    double m_dstEast = 0.0;
    double m_dstNorth = 0.0;
    double m_rotation = INVALID_DOUBLE;
};
