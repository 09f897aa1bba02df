#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/RoadPointC.h"

// A translation in three axes; the kernel moves plan points with it.
struct Vector3T
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    double getX() const { return x; }
    double getY() const { return y; }
    double getZ() const { return z; }
    void setX(double value) { x = value; }
    void setY(double value) { y = value; }
    void setZ(double value) { z = value; }
    void set(double vx, double vy, double vz);
    void clear();
    void copyFrom(const Vector3T& other);
    // Each output gets its input moved by the vector (against it when
    // subtract): 0 when count is 0 or a list is missing, else 1.
    int translatePoints(std::uint32_t count, const RoadPointC* inputs, RoadPointC* outputs, bool subtract) const;
};
