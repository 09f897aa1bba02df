#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/RoadPointC.h"

// A rotation about the x, y and z axes by the angles a, b and c; the kernel
// turns plan points about the z axis with it.
struct RotationT
{
    // Row by row.
    double m[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

    double getA() const { return a; }
    double getB() const { return b; }
    double getC() const { return c; }
    void setA(double value) { a = value; }
    void setB(double value) { b = value; }
    void setC(double value) { c = value; }
    void setAngles(double va, double vb, double vc);
    // All angles 0.
    void clear();
    void copyFrom(const RotationT& other);
    // Order 0 the rotation, order 1 its transpose (the inverse).
    void buildMatrix(int order);
    // Turns each input about the pivot (the origin when null) into its
    // output. 0 when count is 0 or a list is missing, or when a missing
    // coordinate would be mixed into the other axis; else 1.
    int rotatePoints(std::uint32_t count, const RoadPointC* inputs, RoadPointC* outputs, const GmpPointC* pivot,
                     int order);
};
