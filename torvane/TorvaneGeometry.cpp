// Geometric corrections of distances and heights on a spherical earth.
#include <cmath>

#include "torvane/Torvane.h"
#include "torvane/TorvaneChecks.h"

// Reduction of a distance at mean height H to the reference surface, in the
// first-order form printed in total-station manuals:
//   ppm = -H / R * 1e6
// The exact factor R / (R + H) differs by H^2 / R^2, below 0.7 ppm for 5 km.
extern "C" TORVANE_API int TorvaneGeometricReduction(double height, double earthRadius, double* ppm)
{
    if (ppm == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!torvane::allFinite({height, earthRadius})) {
        return TORVANE_ERR_NOT_FINITE;
    }
    double radius = 0.0;
    if (!torvane::isInRange(height, TORVANE_MIN_REDUCTION_HEIGHT, TORVANE_MAX_REDUCTION_HEIGHT)
        || !torvane::resolveEarthRadius(earthRadius, radius)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *ppm = -height / radius * 1e6;
    return TORVANE_OK;
}

// Scale of the transverse Mercator projection at an easting offset y from the
// central meridian, spherical approximation of the Gauss-Krueger scale:
//   ppm = (m0 * (1 + y^2 / (2 R^2)) - 1) * 1e6
extern "C" TORVANE_API int TorvaneGeometricProjection(double offset, double scaleFactor,
                                                      double earthRadius, double* ppm)
{
    if (ppm == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!torvane::allFinite({offset, scaleFactor, earthRadius})) {
        return TORVANE_ERR_NOT_FINITE;
    }
    double radius = 0.0;
    if (!torvane::isInRange(offset, -TORVANE_MAX_MERIDIAN_OFFSET, TORVANE_MAX_MERIDIAN_OFFSET)
        || !torvane::isInRange(scaleFactor, TORVANE_MIN_SCALE_FACTOR, TORVANE_MAX_SCALE_FACTOR)
        || !torvane::resolveEarthRadius(earthRadius, radius)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *ppm = (scaleFactor * (1.0 + offset * offset / (2.0 * radius * radius)) - 1.0) * 1e6;
    return TORVANE_OK;
}

// Earth curvature and refraction of a trigonometric height difference over a
// horizontal distance d:  dh = (1 - k) d^2 / (2 R), to be added (the target
// sits lower than the tangent plane; refraction lifts the line of sight).
extern "C" TORVANE_API int TorvaneCurvatureRefraction(double distance, double refractionCoefficient,
                                                      double earthRadius, double* heightCorrection)
{
    if (heightCorrection == nullptr) {
        return TORVANE_ERR_NULL_OUTPUT;
    }
    if (!torvane::allFinite({distance, refractionCoefficient, earthRadius})) {
        return TORVANE_ERR_NOT_FINITE;
    }
    double radius = 0.0;
    if (!torvane::isInRange(distance, 0.0, TORVANE_MAX_CURVATURE_DISTANCE)
        || !torvane::isInRange(refractionCoefficient, TORVANE_MIN_REFRACTION_COEFFICIENT,
                               TORVANE_MAX_REFRACTION_COEFFICIENT)
        || !torvane::resolveEarthRadius(earthRadius, radius)) {
        return TORVANE_ERR_OUT_OF_RANGE;
    }
    *heightCorrection = (1.0 - refractionCoefficient) * distance * distance / (2.0 * radius);
    return TORVANE_OK;
}
