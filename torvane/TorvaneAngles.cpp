// The angle computation of the measurement manager (ordinal 1) and the
// calibration computations of the instrument errors (ordinals 8 to 11).
// Formulas and their sources are given with the declarations in Torvane.h.
#include <cmath>

#include "torvane/Torvane.h"

namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// To [0, 2 pi).
double wrapPositive(double a)
{
    double r = std::fmod(a, TWO_PI);
    if (r < 0.0)
        r += TWO_PI;
    if (r >= TWO_PI)
        r -= TWO_PI;
    return r;
}

// To (-pi, pi].
double wrapSigned(double a)
{
    double r = wrapPositive(a);
    return r > PI ? r - TWO_PI : r;
}

// The reduction of a slope distance s at the face I zenith angle z (Torvane.h):
// the horizontal distance, and the height difference between the axes.
double horizontalOf(double s, double z, double k)
{
    return s * std::sin(z) - s * s * (2.0 - k) * std::sin(2.0 * z) / (4.0 * TORVANE_ANGLE_EARTH_RADIUS);
}

double heightOf(double s, double z, double k)
{
    const double sinZ = std::sin(z);
    return s * std::cos(z) + s * s * sinZ * sinZ * (1.0 - k) / (2.0 * TORVANE_ANGLE_EARTH_RADIUS);
}

// The slope distance that reduces to the horizontal distance hd at z: the
// reduction solved by Newton's method from the measured slope distance. At
// the zenith angle of the measurement it is the measured one to the last bit,
// so values recorded before and after the next angle line agree.
double slopeOf(double hd, double z, double k, double measured)
{
    const double sinZ = std::sin(z);
    double s = std::isfinite(measured) && measured > 0.0 ? measured : hd / sinZ;
    for (int round = 0; round < 8; ++round)
    {
        const double rest = horizontalOf(s, z, k) - hd;
        const double slope = sinZ - s * (2.0 - k) * std::sin(2.0 * z) / (2.0 * TORVANE_ANGLE_EARTH_RADIUS);
        if (rest == 0.0 || !(slope > 0.0))
            break;
        const double next = s - rest / slope;
        if (next == s || !std::isfinite(next))
            break;
        s = next;
    }
    return s;
}

bool finite(const TmcAngleRecordT& r)
{
    return std::isfinite(r.hz) && std::isfinite(r.v) && std::isfinite(r.tiltFirst) && std::isfinite(r.tiltSecond);
}

// A set holds one face I (0 < V < pi) and one face II pointing.
short checkSet(const TmcCalSetT* set, double* value, double* second)
{
    if (set == nullptr || value == nullptr || second == nullptr)
        return TORVANE_ERR_NULL_OUTPUT;
    if (!finite(set->face[0]) || !finite(set->face[1]))
        return TORVANE_ERR_NOT_FINITE;
    const double v1 = wrapPositive(set->face[0].v);
    const double v2 = wrapPositive(set->face[1].v);
    if (!(v1 > 0.0 && v1 < PI) || !(v2 > PI && v2 < TWO_PI))
        return TORVANE_ERR_OUT_OF_RANGE;
    return TORVANE_OK;
}

// Half the face difference of the horizontal directions, and the zenith
// angle free of the index error.
void faceDifference(const TmcCalSetT& set, double& halfD, double& z)
{
    halfD = wrapSigned(set.face[0].hz - set.face[1].hz - PI) / 2.0;
    z = (wrapPositive(set.face[0].v) - wrapPositive(set.face[1].v) + TWO_PI) / 2.0;
}
} // namespace

extern "C" TORVANE_API short TorvaneAngleComputation(const TmcCalcInputT* in, TmcCalcOutputT* out, int compensate)
{
    if (in == nullptr || out == nullptr)
        return TORVANE_ERR_NULL_OUTPUT;
    if (!std::isfinite(in->hzReading) || !std::isfinite(in->vReading))
        return TORVANE_ERR_NOT_FINITE;

    const double tiltFirst = in->lineFields[0] - in->tiltIndexFirst;
    const double tiltSecond = in->lineFields[1] - in->tiltIndexSecond;
    const bool compensated = compensate != 0 && in->compensatorMode != 0;
    short rc = TORVANE_OK;
    double along = 0.0;
    double cross = 0.0;
    if (compensated)
    {
        const bool firstOk = std::isfinite(tiltFirst);
        const bool secondOk = std::isfinite(tiltSecond);
        if (!firstOk || !secondOk)
            rc = TORVANE_TILT_UNREADABLE;
        else if (std::fabs(tiltFirst) > TORVANE_COMPENSATOR_RANGE || std::fabs(tiltSecond) > TORVANE_COMPENSATOR_RANGE)
            rc = TORVANE_TILT_OUT_OF_RANGE;
        along = firstOk ? tiltFirst : 0.0;
        cross = secondOk ? tiltSecond : 0.0;
    }

    const double v = wrapPositive(in->vReading + in->vIndex + along);
    const double sinV = std::sin(v);
    const double cotV = std::cos(v) / sinV;
    double axisTerms = 0.0;
    if (sinV != 0.0) // in the zenith the direction corrections are undefined
        axisTerms = in->collimation / sinV + (in->tiltingAxis + cross) * cotV;
    const double hz = wrapPositive(in->hzReading - axisTerms - in->hzOffset);

    out->tiltFirst = tiltFirst;
    out->tiltSecond = tiltSecond;
    out->hz = hz;
    out->v = v;

    // The slope distance of the last measurement with its corrections.
    const double measured =
        (in->slopeDistance + in->prismConstant) * (1.0 + (in->ppmAtmospheric + in->ppmIndividual) * 1e-6);
    if (in->newDistance != 0)
    {
        const double k = in->refraction;
        const double s = measured;
        const bool faceTwo = v > PI;
        const double z = faceTwo ? TWO_PI - v : v;
        const double hd = horizontalOf(s, z, k);
        const double dh = heightOf(s, z, k) + in->instrumentHeight - in->reflectorHeight;
        const double direction = faceTwo ? hz + PI : hz;
        out->slopeDistance = s;
        out->horizontalDistance = hd;
        out->heightDifference = dh;
        out->targetEasting = in->stationEasting + hd * std::sin(direction);
        out->targetNorthing = in->stationNorthing + hd * std::cos(direction);
        out->targetHeight = in->stationHeight + dh;
    }
    else if (in->distanceValid != 0 && std::isfinite(in->lastHorizontalDistance) && in->lastHorizontalDistance > 0.0)
    {
        // Between distances the current values follow the telescope: the
        // last horizontal distance stays, the angles are those of this line,
        // the slope distance and height difference reduce to that horizontal
        // distance as a measured one does (the telescope not moved: the
        // measured values, whenever the line comes).
        const double k = in->refraction;
        const double hd = in->lastHorizontalDistance;
        const bool faceTwo = v > PI;
        const double z = faceTwo ? TWO_PI - v : v;
        if (std::sin(z) > 0.0)
        {
            const double s = slopeOf(hd, z, k, measured);
            const double dh = heightOf(s, z, k) + in->instrumentHeight - in->reflectorHeight;
            const double direction = faceTwo ? hz + PI : hz;
            out->slopeDistance = s;
            out->horizontalDistance = hd;
            out->heightDifference = dh;
            out->targetEasting = in->stationEasting + hd * std::sin(direction);
            out->targetNorthing = in->stationNorthing + hd * std::cos(direction);
            out->targetHeight = in->stationHeight + dh;
        }
    }
    return rc;
}

extern "C" TORVANE_API short TorvaneHzCollimation(const TmcCalSetT* set, double* value, double* second)
{
    const short rc = checkSet(set, value, second);
    if (rc != TORVANE_OK)
        return rc;
    double halfD = 0.0, z = 0.0;
    faceDifference(*set, halfD, z);
    *value = halfD * std::sin(z);
    *second = wrapPositive(set->face[0].hz - halfD);
    return TORVANE_OK;
}

extern "C" TORVANE_API short TorvaneTiltingAxis(const TmcCalSetT* set, double* value, double* second)
{
    const short rc = checkSet(set, value, second);
    if (rc != TORVANE_OK)
        return rc;
    double halfD = 0.0, z = 0.0;
    faceDifference(*set, halfD, z);
    const double cotZ = std::cos(z) / std::sin(z);
    if (std::fabs(cotZ) < TORVANE_MIN_TILTING_AXIS_COT)
        return TORVANE_ERR_OUT_OF_RANGE;
    *value = halfD / cotZ;
    *second = wrapPositive(set->face[0].hz - halfD);
    return TORVANE_OK;
}

extern "C" TORVANE_API short TorvaneVerticalIndex(const TmcCalSetT* set, double* value, double* second)
{
    const short rc = checkSet(set, value, second);
    if (rc != TORVANE_OK)
        return rc;
    double halfD = 0.0, z = 0.0;
    faceDifference(*set, halfD, z);
    *value = (TWO_PI - wrapPositive(set->face[0].v) - wrapPositive(set->face[1].v)) / 2.0;
    *second = z;
    return TORVANE_OK;
}

extern "C" TORVANE_API short TorvaneCompensatorIndex(const TmcCalSetT* set, double* value, double* second)
{
    const short rc = checkSet(set, value, second);
    if (rc != TORVANE_OK)
        return rc;
    *value = (set->face[0].tiltFirst + set->face[1].tiltFirst) / 2.0;
    *second = (set->face[0].tiltSecond + set->face[1].tiltSecond) / 2.0;
    return TORVANE_OK;
}
