#pragma once
#include <cstdint>
#include <vector>

#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/storage/FSTraStationInfoC.h"

// What the traverse computes from the station records of the state's job:
// the start bearing, the propagation of bearings and coordinates, the kind
// of traverse, the closing errors and ratios. Bearings run clockwise from
// north in [0, 2 pi); a point's X is its easting, Y its northing.

// The station records of the job in stored order; a record that does not
// load is absent (its place kept, so the walks can skip it).
struct TraStationRecordT
{
    bool loaded = false;
    FSTraStationInfoC record;
};
std::vector<TraStationRecordT> loadTraverseStations(const char* jobName);

// The bearing from the start reference to the start point; without a start
// reference, the one that reproduces the first station's foresight.
bool computeStartBearing(const TraCalcStateT& state, double& bearing);
double meanLegDistance(const FSTraStationInfoC& previous, const FSTraStationInfoC& current);
double meanLegHeightDifference(const FSTraStationInfoC& previous, const FSTraStationInfoC& current);
// Propagates the traverse: station count, angular misclosure (reduced to
// (-pi, pi]) and scale of the result block; false (nothing written)
// without a start bearing.
bool computeTraverseCoordinates(TraCalcStateT& state);
// The kind, the legs, the total length, the closing errors and the ratios;
// 0 when the plan part has no start bearing.
int computeTraverseResult(TraCalcStateT& state);
// The angular misclosure spread over the stations, 0 where not adjusted.
double computeAngularCorrection(const TraCalcStateT& state);
