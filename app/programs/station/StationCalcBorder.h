#pragma once
#include "app/programs/station/calc/StationCalcTypes.h"

struct MeasValuesT;
struct TargetMeasT;

// The border to the station computation library, the only place where its
// MISSING_VALUE and the system's INVALID_DOUBLE meet.
double toMissingValue(double value);
double toInvalidValue(double value);

// The library's records of one target: the observation from the target's
// mean readings (handed back in mean) with the station's instrument height,
// and the target's known coordinates.
void fillTargetRecords(const TargetMeasT& target, double instrumentHeight, stationcalc::TargetObservationT& raw,
                       stationcalc::TargetCoordT& coord, MeasValuesT& mean);
