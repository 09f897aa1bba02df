/*
 * Builds a 3x3 matrix from the three angles and turns plan points about a pivot with it. Setting
 * or clearing the angles leaves m as it was, so rotatePoints rebuilds it before turning a list.
 */
#include "app/programs/roads/alignment/RotationT.h"

#include <cmath>

void RotationT::setAngles(double va, double vb, double vc)
{
    a = va;
    b = vb;
    c = vc;
}

void RotationT::clear()
{
    setAngles(0.0, 0.0, 0.0);
}

void RotationT::copyFrom(const RotationT& other)
{
    for (int i = 0; i < 9; ++i)
        m[i] = other.m[i];
    setAngles(other.a, other.b, other.c);
}

void RotationT::buildMatrix(int order)
{
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double cb = std::cos(b);
    const double sb = std::sin(b);
    const double cc = std::cos(c);
    const double sc = std::sin(c);
    // With a and b 0 and c a quarter turn, r[1] is 1 and r[3] is -1: order 0 takes (1, 0) to (0,
    // -1), clockwise, and order 1 takes it to (0, 1).
    const double r[9] = {
        cc * cb,
        cc * sb * sa + sc * ca,
        sc * sa - cc * sb * ca,
        -sc * cb,
        cc * ca - sc * sb * sa,
        sc * sb * ca + cc * sa,
        sb,
        -cb * sa,
        cb * ca,
    };
    for (int row = 0; row < 3; ++row)
    {
        for (int col = 0; col < 3; ++col)
            m[row * 3 + col] = order == 1 ? r[col * 3 + row] : r[row * 3 + col];
    }
}

int RotationT::rotatePoints(std::uint32_t count, const RoadPointC* inputs, RoadPointC* outputs, const GmpPointC* pivot,
                            int order)
{
    if (count == 0 || inputs == nullptr || outputs == nullptr)
        return 0;
    if (a != 0.0 || b != 0.0)
    {
        if (pivot != nullptr && (!isValidDouble(pivot->getX()) || !isValidDouble(pivot->getY())))
            return 0;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            if (!isValidDouble(inputs[i].getX()) || !isValidDouble(inputs[i].getY()))
                return 0;
        }
    }
    buildMatrix(order);
    const double px = pivot != nullptr ? pivot->getX() : 0.0;
    const double py = pivot != nullptr ? pivot->getY() : 0.0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const bool xMissing = !isValidDouble(inputs[i].getX());
        const bool yMissing = !isValidDouble(inputs[i].getY());
        // A missing coordinate passes only while its matrix column leaves the other axes alone,
        // for instance x with all angles 0. Points turned before a failing one keep their outputs.
        if ((xMissing && (m[3] != 0.0 || m[6] != 0.0)) || (yMissing && (m[1] != 0.0 || m[7] != 0.0)))
            return 0;
        // Both differences are taken before the outputs are set, so a list can be turned in place.
        const double dx = xMissing ? 0.0 : inputs[i].getX() - px;
        const double dy = yMissing ? 0.0 : inputs[i].getY() - py;
        const double x = m[0] * dx + m[1] * dy;
        const double y = m[3] * dx + m[4] * dy;
        outputs[i].setX(xMissing ? INVALID_DOUBLE : x + px);
        outputs[i].setY(yMissing ? INVALID_DOUBLE : y + py);
    }
    return 1;
}
