/*
 * Fits a rotation, a shift and, if wanted, a scale that carry source points onto target points.
 * fit leaves the two means and the coefficients a and b in the object, and apply uses them for
 * single points. Before a fit, the zero means with a = 1 and b = 0 return a point unchanged.
 */
#include "app/programs/traverse/traverse/TraHelmert2DT.h"

#include <cmath>

#include "app/services/GmpGeometry.h"

namespace
{
constexpr double TRAFIT_SMALLEST = 2.2250738585072014e-308;

bool traFitComplete(const GmpPointC& point)
{
    return point.getX() < INVALID_DOUBLE && point.getY() < INVALID_DOUBLE;
}
} // namespace

bool TraHelmert2DT::fit(const GmpPointC* source, const GmpPointC* target, int n, bool keepScale)
{
    m_srcEast = m_srcNorth = m_dstEast = m_dstNorth = 0.0;
    if (n <= 0)
        return true;
    for (int i = 0; i < n; ++i)
    {
        if (!traFitComplete(source[i]))
            continue;
        m_srcEast += source[i].getX();
        m_srcNorth += source[i].getY();
        m_dstEast += target[i].getX();
        m_dstNorth += target[i].getY();
    }
    const double inverse = 1.0 / n;
    m_srcEast *= inverse;
    m_srcNorth *= inverse;
    m_dstEast *= inverse;
    m_dstNorth *= inverse;
    double w = 0.0, r = 0.0, z = 0.0, u = 0.0, p = 0.0, q = 0.0;
    for (int i = 0; i < n; ++i)
    {
        if (!traFitComplete(source[i]))
            continue;
        const double sE = source[i].getX() - m_srcEast;
        const double sN = source[i].getY() - m_srcNorth;
        const double tE = target[i].getX() - m_dstEast;
        const double tN = target[i].getY() - m_dstNorth;
        w += tE * sN;
        r += tN * sE;
        z += tN * sN;
        u += tE * sE;
        p += sE * sE;
        q += sN * sN;
    }
    double den = q + p;
    if (std::fabs(den) < TRAFIT_SMALLEST)
    {
        p += 1e-6;
        den = q + p;
    }
    // Source offsets (E 0, N 1) and (E 0, N -1) with targets (E 1, N 0) and (E -1, N 0) give w =
    // 2, q = 2 and the other sums 0, so b = 1, a = 0 and the rotation is a quarter turn clockwise.
    m_b = (w - r) / den;
    m_a = (u + z) / den;
    const double m = std::sqrt(m_a * m_a + m_b * m_b);
    if (keepScale)
    {
        // Here a and b still contain the scale. In the other branch they are divided by their
        // length to a pure rotation, and m_fitScale is not set.
        m_fitScale = m;
    }
    else
    {
        m_a /= m;
        m_b /= m;
    }
    m_rotation = std::atan2(m_b, m_a);
    normalizeAngle2Pi(m_rotation);
    return true;
}

bool TraHelmert2DT::apply(const GmpPointC& in, GmpPointC& out) const
{
    const double dE = in.getX() - m_srcEast;
    const double dN = in.getY() - m_srcNorth;
    out.setY(m_dstNorth + m_a * dN - m_b * dE);
    out.setX(m_dstEast + m_a * dE + m_b * dN);
    return true;
}
