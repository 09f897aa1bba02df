#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/programs/station/AppJobAdapterC.h"
#include "app/programs/station/HeightTransferProcessorC.h"
#include "app/programs/station/PlanPositionProcessorC.h"
#include "app/programs/station/StationSolutionT.h"
#include "app/programs/station/TargMeasSetC.h"
#include "app/programs/station/TargetMeasProcessorC.h"
#include "app/programs/station/TargetMeasT.h"
#include "app/services/PointLookupC.h"

// The target whose direction orients the circle.
struct OrientationTargetT
{
    FixStringT pointId;
    FixStringT code;
    std::int16_t index = 0;
    double azimuth = INVALID_DOUBLE;  // from the station to the target
    std::uint8_t faceOne = 1;         // 1 when any target was measured in face I
};

// The data record of the free station, shared by the application, its
// dialogs and the processors; it lives as long as the application.
struct FreeStationDataT
{
    static constexpr std::int16_t TARGETS = 5;

    FreeStationDataT();
    FreeStationDataT(const FreeStationDataT&) = delete;
    FreeStationDataT& operator=(const FreeStationDataT&) = delete;

    std::int16_t currentTarget = 0;
    std::uint16_t targetCount = 0;  // targets holding at least one accepted observation
    TargetCheckT check;
    StationSolutionT solution;
    OrientationTargetT orientationTarget;
    TargMeasSetC targetSet;
    // Finds entered target points in the job or through the point search.
    PointLookupC pointLookup;
    FixStringT jobName;
    FixStringT enteredId;
    FixStringT coordSourceText;
    double enteredEasting = 0.0;
    double enteredNorthing = 0.0;
    double enteredHeight = 0.0;
    TimeStampT enteredTime;
    std::uint8_t pointSearchPending = 0;
    std::uint8_t targetRecordPending = 0;
    std::uint8_t newTarget = 0;
    AppJobAdapterC job;
    TargetMeasProcessorC targetProcessor;
    PlanPositionProcessorC planProcessor;
    HeightTransferProcessorC heightProcessor;
    TargetMeasT targets[TARGETS];
    std::uint8_t resultsChanged = 0;
    std::uint8_t remeasure = 0;
};

// Preparation and reset.
void createMeasSetProcessors(FreeStationDataT& data);
// Targets, solution and orientation target emptied; the remeasure flag stays.
void resetFreeStationData(FreeStationDataT& data);
// One target emptied: no point, no readings, enabled.
void emptyFreeStationTarget(TargetMeasT& target);
// The station id (text 912) and instrument height (value 88) of the instrument.
bool loadStationFromInstrument(FreeStationDataT& data);
// The instrument's current job becomes the record's job; true when it is valid.
bool loadCurrentJob(FreeStationDataT& data);
bool isFreeStationDataValid(const FreeStationDataT& data);

// Computation steps.
bool processCurrentTarget(FreeStationDataT& data);
bool computePlanPosition(FreeStationDataT& data);
bool selectOrientationTarget(FreeStationDataT& data);
// The height with an offset that lifts every known target height above 0.
bool computeStationHeight(FreeStationDataT& data);
// That offset: 1.0 less the lowest known target height when it is 0 or
// below (the lowest starting from 5.0), else 0.
double stationHeightOffset(const FreeStationDataT& data);
// The enabled targets first, then the disabled ones, each group in its order.
void moveDisabledTargetsToEnd(FreeStationDataT& data);
// The residuals of the target at the index: the block of its rank among the
// enabled targets in set order; all INVALID_DOUBLE for a disabled target or
// an index outside the targets.
ResidualBlockT residualsOfTarget(const FreeStationDataT& data, std::int16_t index);

// Instrument settings.
bool applyStationToInstrument(const FreeStationDataT& data);
bool applyOrientationToInstrument(const FreeStationDataT& data);
// Turns the circle so that it reads azimuths; a set-up from face II readings
// only is turned by a half turn. False and nothing written for an invalid
// orientation, an unreadable Hz or a negative reading.
bool setInstrumentHz(double orientation, bool faceOne);
