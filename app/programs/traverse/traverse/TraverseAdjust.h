#pragma once
#include <cstdint>
#include <map>
#include <string>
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

// The job's fixed points read once, so the adjustment stores a computed
// point only when the job does not hold it yet (the rule of
// TraPointC::storeAsFixedPoint) without a query a point.
class TraKnownPointsT
{
public:
    explicit TraKnownPointsT(const char* jobName);
    // Stores the point unless held; what it stores it holds. After a failed
    // store (its box shown) nothing more is stored.
    void storeIfNew(const TraPointC& point);
    bool hasFailed() const { return m_failed; }

private:
    struct KnownT
    {
        double easting;
        double northing;
        double height;
    };
    std::string m_jobName;
    std::multimap<std::string, KnownT> m_points;
    bool m_failed = false;
};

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
// linked orientation record, in stored order, and each station record's
// orientation (the nearest orientation record before it, its key and
// azimuth): one walk over the job.
struct TraSideShotMapT
{
    struct OrientationT
    {
        std::int32_t key;
        double azimuth;
    };
    std::map<std::int32_t, std::vector<TraSideShotT>> shots;
    std::map<std::int32_t, OrientationT> orientationOf;
};
TraSideShotMapT collectSideShots(const char* jobName);

// False (nothing stored) without a start bearing.
// writeFailed (when given) learns whether a point's store failed.
bool adjustTraverse(TraCalcStateT& state, bool* writeFailed = nullptr);
void updateStationAndSideShots(const TraCalcStateT& state, FSTraStationInfoC& station, const TraPointC& point,
                               double backBearing, bool storeStation, const TraSideShotMapT& sideShots,
                               TraKnownPointsT& known);
// "C" and the id, cut to 16 characters as the records keep ids.
FixStringT makeAdjustedPointId(const FixStringT& id);
void storeAdjustedPoint(const TraCalcStateT& state, const TraPointC& point, TraKnownPointsT& known);
// Start, start reference, end and end reference, where present, as fixed
// points and target points of roles 0 to 3; false when a store failed.
bool storeReferencePoints(const TraCalcStateT& state);
// The adjustment parameters record of the state's method, height
// distribution, side-shot scale and start azimuth (memory box, false when
// it fails; true without a current job).
bool storeAdjustmentParameters(const TraCalcStateT& state);
// The adjustment run as one transaction (the job's measurement and
// fixed-point files): the records the result's keys left due (the result,
// the adjustment parameters), the reference points and the adjusted
// points. A failed store or commit (its box shown) leaves none of them and
// the records due as they were, to be run again.
enum TraAdjustmentRunT : std::int32_t
{
    TRA_RUN_ADJUSTED = 0,
    // Stored, but no start bearing to adjust with (adjustTraverse false).
    TRA_RUN_NOT_ADJUSTED = 1,
    TRA_RUN_NOT_STORED = 2,
};
TraAdjustmentRunT runTraverseAdjustment(TraCalcStateT& state);
