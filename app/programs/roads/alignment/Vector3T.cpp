/*
 * Moves plan points along or against a stored vector; z takes no part.
 */
#include "app/programs/roads/alignment/Vector3T.h"

void Vector3T::set(double vx, double vy, double vz)
{
    x = vx;
    y = vy;
    z = vz;
}

void Vector3T::clear()
{
    set(0.0, 0.0, 0.0);
}

void Vector3T::copyFrom(const Vector3T& other)
{
    set(other.x, other.y, other.z);
}

int Vector3T::translatePoints(std::uint32_t count, const RoadPointC* inputs, RoadPointC* outputs, bool subtract) const
{
    if (count == 0 || inputs == nullptr || outputs == nullptr)
        return 0;
    const double sign = subtract ? -1.0 : 1.0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Each output depends only on the input of the same index, so both lists may be the same
        // array.
        outputs[i].setX(inputs[i].getX() + sign * x);
        outputs[i].setY(inputs[i].getY() + sign * y);
    }
    return 1;
}
