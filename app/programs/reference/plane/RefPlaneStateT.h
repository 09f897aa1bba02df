#pragma once
#include <cstdint>

#include "app/programs/reference/RLICoordPointC.h"
#include "app/storage/FSRecordRefT.h"

class FixStringT;

// What the reference plane program's dialogs share: the three plane points
// (slots 0 to 2), the point measured against the plane (slot 3), its foot
// point in the plane, the job name, the slot being defined, the program code
// and the current step. One instance, made on first use.
struct RefPlaneStateT
{
    static constexpr std::uint8_t PROGRAM_CODE = 91;
    static constexpr int POINT_COUNT = 4;
    static constexpr int MEASURED_SLOT = 3;

    RefPlaneStateT();

    RLICoordPointC points[POINT_COUNT];
    RLICoordPointC foot;
    char jobName[RLICoordPointC::TEXT_SIZE];
    std::int32_t pointIndex;
    std::uint8_t programCode;
    std::int32_t step;
};

// Results of taking a point into a slot.
enum RefPlaneTakeT : std::int32_t
{
    REF_PLANE_TAKEN = 1,
    REF_PLANE_IDENTICAL = 2,
    REF_PLANE_INCOMPLETE = 3,
};

RefPlaneStateT* getRefPlaneState();
void releaseRefPlaneState();
// The current job's name (system text 913) into the state.
void refreshPlaneJobName(RefPlaneStateT& state);
// The point of a found record into the slot; the source is the search's when
// the record reports none. A taken point suggests the id after it.
std::int32_t takeSearchedPlanePoint(RefPlaneStateT& state, std::int32_t slot, const FSRecordRefT& found,
                                    std::int32_t coordSource);
std::int32_t takeMeasuredPlanePoint(RefPlaneStateT& state, std::int32_t slot, const FixStringT& id, double easting,
                                    double northing, double height);
// The id after the given one that the job does not use, as the running id.
void suggestNextPlanePointId(const FixStringT& id);
// Slots 0 to 2 span a plane.
bool isPlaneDefined(const RefPlaneStateT& state);
// The perpendicular offset d of slot 3 from the plane, the foot point's
// distance x along P1-P2 and y across it; the foot point into the state.
// False when something could not be computed (d may still have a value).
bool planeOffsetOfPoint(RefPlaneStateT& state, double& d, double& y, double& x);
