/*
 * Translates between two markers for a value that is not there and fills the computation library's
 * records of one target. Readings, heights and coordinates cross through toMissingValue(), so a
 * missing one arrives as MISSING_VALUE.
 */
#include "app/programs/station/StationCalcBorder.h"

#include "app/programs/station/TargetMeasT.h"
#include "app/programs/station/calc/StationCalcToolkit.h"
#include "platform/CoreTypes.h"

double toMissingValue(double value)
{
    return isValidDouble(value) ? value : stationcalc::MISSING_VALUE;
}

// Both markers come out as INVALID_DOUBLE, so a value that was already invalid needs no check
// beforehand.
double toInvalidValue(double value)
{
    return isValidDouble(value) && !stationcalc::isMissing(value) ? value : INVALID_DOUBLE;
}

void fillTargetRecords(const TargetMeasT& target, double instrumentHeight, stationcalc::TargetObservationT& raw,
                       stationcalc::TargetCoordT& coord, MeasValuesT& mean)
{
    // Comes first, because the observation below is read from mean. The instrument height is the
    // caller's, and the coordinates come from the target's point.
    reduceTargetMean(target, mean, 0);
    raw.hz = toMissingValue(mean.hz);
    raw.v = toMissingValue(mean.v);
    raw.slopeDistance = toMissingValue(mean.slopeDistance);
    raw.instrumentHeight = toMissingValue(instrumentHeight);
    raw.reflectorHeight = toMissingValue(mean.targetHeight);
    raw.scaleApplied = 0;
    raw.refraction = toMissingValue(mean.refraction);
    raw.ppm1 = toMissingValue(mean.firstScale);
    raw.ppm2 = toMissingValue(mean.secondScale);
    coord.easting = toMissingValue(target.point.getEast());
    coord.northing = toMissingValue(target.point.getNorth());
    coord.height = toMissingValue(target.point.getHeight());
}
