/*
 * Turns station, target and last measurement into stake-out values in one pass without keeping
 * state. Azimuth and target distance come first, because the turn angle and the distance
 * difference build on them. Each group is computed only when its inputs are present, so one
 * missing value blanks just what depends on it.
 */
#include "app/programs/reference/plane/RepStakeoutCalc.h"

#include <cmath>

#include "platform/CoreTypes.h"

namespace
{
// NaN compares false as well, so it counts as missing.
bool has(double value)
{
    return value < INVALID_DOUBLE;
}
} // namespace

RepStakeoutResultT computeRepStakeout(const RepStakeoutInputT& in)
{
    const double pi = 4.0 * std::atan(1.0);
    const double twoPi = 8.0 * std::atan(1.0);
    const double fourPi = 16.0 * std::atan(1.0);
    RepStakeoutResultT out{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                           INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    const bool plan = has(in.stationEasting) && has(in.stationNorthing) && has(in.targetEasting) &&
                      has(in.targetNorthing);
    if (plan)
    {
        const double de = in.targetEasting - in.stationEasting;
        const double dn = in.targetNorthing - in.stationNorthing;
        // East goes first, so the angle runs clockwise from north: de = 1, dn = 0 gives pi/2.
        out.azimuth = std::atan2(de, dn);
        out.targetDistance = std::sqrt(de * de + dn * dn);
    }
    if (has(in.horizontalDistance) && has(in.ppmHeight) && has(in.ppmProjection))
        out.reducedDistance = in.horizontalDistance * (1.0 + (in.ppmHeight + in.ppmProjection) * 1e-6);
    if (has(out.azimuth) && has(in.hz) && has(in.v))
    {
        double hz = in.hz;
        // The telescope in the other face than the circle was set in.
        if ((in.v > pi && in.face == 1) || (!(in.v > pi) && in.face == 0))
            hz += pi;
        // Adding 4 pi keeps the dividend from going negative, since hz may have grown by pi.
        // Azimuth 0.1 and hz 6.2 give 6.466, reduced to 0.183, the short way round.
        double turn = std::fmod(out.azimuth - hz + fourPi, twoPi);
        if (turn > pi)
            turn -= twoPi;
        if (turn < -pi)
            turn += twoPi;
        out.angleToTurn = turn;
    }
    if (has(out.targetDistance) && has(out.reducedDistance))
        out.distanceDifference = out.targetDistance - out.reducedDistance;
    if (has(in.targetHeight) && has(in.measuredHeight))
        out.heightDifference = in.targetHeight - in.measuredHeight;
    // A negative difference means the measured point lies beyond the target.
    out.distanceToGo = in.noDistanceYet ? out.targetDistance : out.distanceDifference;
    return out;
}
