#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/storage/FSTraStationInfoC.h"

// The adjustment: every station recomputed from the start point with the
// angular, plan and height corrections, and each computed station and side
// shot stored as a fixed point "C<id>" of the job; the known points stored
// as fixed points and target points.

// Plan corrections of one leg (compass or transit rule); both 0 when an
// input is missing or the method adjusts nothing.
void computeLegCorrection(const TraCalcStateT& state, double& eastCorrection, double& northCorrection,
                          double legLength, double legEast, double legNorth);
// Height correction of one leg (none, equal per leg, by length).
void computeLegHeightCorrection(const TraCalcStateT& state, double& correction, double legLength);

// A side shot of the traverse as the adjustment lays it out.
struct TraSideShotT
{
    char pointId[17] = {};
    double hz = INVALID_DOUBLE;
    double v = INVALID_DOUBLE;
    double horizontalDistance = INVALID_DOUBLE;
    double targetHeight = INVALID_DOUBLE;
    bool faceTwo = false;
};
// The job's side shots (application 89, purpose 4) by the key of their
// linked orientation record, in stored order: one walk over the job.
using TraSideShotMapT = std::map<std::int32_t, std::vector<TraSideShotT>>;
TraSideShotMapT collectSideShots(const char* jobName);

// False (nothing stored) without a start bearing.
bool adjustTraverse(TraCalcStateT& state);
void updateStationAndSideShots(const TraCalcStateT& state, FSTraStationInfoC& station, const TraPointC& point,
                               double backBearing, bool storeStation, const TraSideShotMapT& sideShots);
// "C" and the id, cut to 16 characters as the records keep ids.
FixStringT makeAdjustedPointId(const FixStringT& id);
void storeAdjustedPoint(const TraCalcStateT& state, const TraPointC& point);
// Start, start reference, end and end reference, where present, as fixed
// points and target points of roles 0 to 3.
void storeReferencePoints(const TraCalcStateT& state);
