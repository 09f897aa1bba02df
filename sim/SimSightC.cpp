/*
 * Computes the reduction in closed form and inverts it numerically: readings() calls reduce() at
 * each step to see how far its guess misses. The derivatives there are written out by hand, so a
 * changed formula in reduce() needs them changed too.
 */
#include "sim/SimSightC.h"

#include <cmath>

namespace
{
constexpr int SIGHT_MAX_STEPS = 20;
// Far below the EDM's 0.01 mm and the board's 1e-7 rad.
constexpr double SIGHT_DONE = 1e-12;
} // namespace

void SimSightC::reduce(double slope, double zenith, double k, double& horizontal, double& vertical)
{
    const double s = slope;
    const double sinZ = std::sin(zenith);
    horizontal = s * sinZ - s * s * (2.0 - k) * std::sin(2.0 * zenith) / (4.0 * EARTH_RADIUS);
    vertical = s * std::cos(zenith) + s * s * sinZ * sinZ * (1.0 - k) / (2.0 * EARTH_RADIUS);
}

void SimSightC::readings(double horizontal, double vertical, double k, double& slope, double& zenith)
{
    // The straight line of the flat scene, then Newton's steps on the two
    // reductions (the curvature terms are small: two or three steps).
    double s = std::hypot(horizontal, vertical);
    double z = std::atan2(horizontal, vertical);
    // Returns early because the derivatives below divide by s; atan2(0, 0) makes the zenith 0
    // here.
    if (s == 0.0)
    {
        slope = 0.0;
        zenith = z;
        return;
    }
    const double r = EARTH_RADIUS;
    for (int step = 0; step < SIGHT_MAX_STEPS; ++step)
    {
        double d = 0.0, v = 0.0;
        reduce(s, z, k, d, v);
        const double f1 = d - horizontal;
        const double f2 = v - vertical;
        const double sinZ = std::sin(z), cosZ = std::cos(z);
        const double a = s * s * (2.0 - k) / (4.0 * r);
        const double b = s * s * (1.0 - k) / (2.0 * r);
        // Partial derivatives of D and V, first by s, then by z. For D = 1000, V = 0, k = 0.13 the
        // first guess misses V by 0.068 m, so z grows by about 0.000068 rad.
        const double j11 = sinZ - 2.0 * a / s * std::sin(2.0 * z);
        const double j12 = s * cosZ - 2.0 * a * std::cos(2.0 * z);
        const double j21 = cosZ + 2.0 * b / s * sinZ * sinZ;
        const double j22 = -s * sinZ + b * std::sin(2.0 * z);
        const double det = j11 * j22 - j12 * j21;
        // Without a usable determinant the last s and z stand as the result.
        if (det == 0.0 || !std::isfinite(det))
            break;
        const double ds = (f1 * j22 - f2 * j12) / det;
        const double dz = (j11 * f2 - j21 * f1) / det;
        s -= ds;
        z -= dz;
        if (std::fabs(ds) < SIGHT_DONE && std::fabs(dz) < SIGHT_DONE)
            break;
    }
    slope = s;
    zenith = z;
}
