/*
 * Works on one shared FreeStationDataT record: it empties the record, loads the station id and the
 * current job, runs the three processors over the targets and writes the outcome to the
 * instrument. The steps hand data on through the record, so order matters: the plan position must
 * exist before the orientation target's azimuth can be formed, and applying the orientation needs
 * both that target and the solved orientation. The computing steps over several targets use
 * targetCount capped at the array size, and their bool results also tell whether the named targets
 * agree with that count.
 */
#include "app/programs/station/FreeStationDataT.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/programs/station/AppStationAdapterC.h"
#include "app/programs/station/ZebJobAdapterC.h"
#include "app/programs/station/ZebStationAdapterC.h"
#include "app/programs/station/calc/FaceReductions.h"
#include "app/services/DeviceValueReads.h"
#include "app/services/JobRecordQueries.h"

namespace
{
constexpr double FREESTATION_PI = 3.14159265358979;
// A start above 0 means that a set without any valid height ends with offset 0.
constexpr double FREESTATION_LOWEST_START = 5.0;
constexpr std::uint32_t FREESTATION_HEIGHT_FLAGS =
    HeightTransferProcessorC::FLAG_RUN | HeightTransferProcessorC::FLAG_ZERO_IS_MISSING;

void freeStationNarrowText(const FixStringT& text, char (&out)[stationtext::STATION_TEXT_SIZE])
{
    char wide[64] = {};
    // A failed conversion gives an empty text instead of whatever was left in the buffer.
    if (!text.toNarrow(wide, sizeof wide))
        wide[0] = '\0';
    stationtext::copyStationText(out, wide);
}

// The named targets cover the targets counted so far and fit the set.
bool freeStationCountsAgree(const FreeStationDataT& data)
{
    // A target may be named before it is counted, so 3 named with 2 counted agrees, while 2 named
    // with 3 counted does not.
    const std::int16_t named = data.targetSet.countNamedTargets();
    return named <= FreeStationDataT::TARGETS && named >= static_cast<std::int16_t>(data.targetCount);
}

std::int16_t freeStationCountedTargets(const FreeStationDataT& data)
{
    // The cap keeps every loop inside the array. A targetCount of 7 gives 5 here, and
    // freeStationCountsAgree then answers false, since no number is both at least 7 and at most 5.
    return static_cast<std::int16_t>(data.targetCount < FreeStationDataT::TARGETS ? data.targetCount
                                                                                  : FreeStationDataT::TARGETS);
}

void freeStationResetOrientationTarget(OrientationTargetT& target)
{
    target.pointId.clear();
    target.code.clear();
    target.index = 0;
    target.azimuth = INVALID_DOUBLE;
    target.faceOne = 1;
}
}  // namespace

FreeStationDataT::FreeStationDataT()
{
    createMeasSetProcessors(*this);
}

// Goes further than resetFreeStationData: the check, the job, the entered values and the pending
// and remeasure flags are cleared too, so a call in the middle of a run would lose what the
// operator entered.
void createMeasSetProcessors(FreeStationDataT& data)
{
    data.currentTarget = 0;
    data.targetCount = 0;
    data.check = TargetCheckT();
    data.solution.reset();
    freeStationResetOrientationTarget(data.orientationTarget);
    data.targetSet.setTargets(data.targets, FreeStationDataT::TARGETS);
    data.jobName.clear();
    data.enteredId.clear();
    data.coordSourceText.clear();
    data.enteredEasting = data.enteredNorthing = data.enteredHeight = 0.0;
    data.enteredTime = TimeStampT();
    data.pointSearchPending = data.targetRecordPending = data.newTarget = 0;
    data.job = AppJobAdapterC();
    // The processors stay unbound until a computing step gives them their block: the check for the
    // target processor, the solution for the other two. Each step binds before it calls process.
    data.targetProcessor.setData(nullptr);
    data.planProcessor.setData(nullptr);
    data.heightProcessor.setData(nullptr);
    for (TargetMeasT& target : data.targets)
        target = TargetMeasT();
    data.resultsChanged = 0;
    data.remeasure = 0;
}

void resetFreeStationData(FreeStationDataT& data)
{
    data.currentTarget = 0;
    data.targetCount = 0;
    data.resultsChanged = 0;
    data.solution.reset();
    freeStationResetOrientationTarget(data.orientationTarget);
    data.targetSet.setTargets(data.targets, FreeStationDataT::TARGETS);
    for (TargetMeasT& target : data.targets)
        emptyFreeStationTarget(target);
}

void emptyFreeStationTarget(TargetMeasT& target)
{
    target.faceOne.setMeasured(false);
    target.faceTwo.setMeasured(false);
    // Missing coordinates are marked INVALID_DOUBLE because 0.0 is a possible coordinate;
    // isValidDouble tells them apart later.
    target.point.setEast(INVALID_DOUBLE);
    target.point.setNorth(INVALID_DOUBLE);
    target.point.setHeight(INVALID_DOUBLE);
    target.point.setPointId("");
    target.point.setCode("");
    target.disabled = 0;
}

bool loadStationFromInstrument(FreeStationDataT& data)
{
    ZebStationAdapterC station;
    // These two values live in the solution, which resetFreeStationData resets, so load them after
    // a reset.
    data.solution.stationId.assignNarrow(station.getPointId());
    data.solution.instrumentHeight = station.getInstrumentHeight();
    return true;
}

bool loadCurrentJob(FreeStationDataT& data)
{
    ZebJobAdapterC current;
    data.job.assign(current);
    // The assignment copies the name only; without the instrument job's kind
    // (1) the adapter would keep kind 0 and never be valid.
    data.job.setKind(current.getKind());
    // The name is taken over even when the job turns out not to be valid.
    data.jobName.assignNarrow(data.job.getName());
    return data.job.isValid();
}

bool isFreeStationDataValid(const FreeStationDataT& data)
{
    return data.targetSet.isValid();
}

bool processCurrentTarget(FreeStationDataT& data)
{
    data.targetProcessor.setData(&data.check);
    // The range is one target long: currentTarget 2 is passed as 2 to 3.
    const bool ok = data.targetProcessor.process(data.targetSet, data.currentTarget, data.currentTarget + 1, 0.0, 0);
    return ok && data.currentTarget < FreeStationDataT::TARGETS;
}

bool computePlanPosition(FreeStationDataT& data)
{
    data.planProcessor.setData(&data.solution);
    // The counts are compared only after the run, so a false result does not mean that the
    // solution is untouched.
    const bool ok = data.planProcessor.process(data.targetSet, 0, freeStationCountedTargets(data), 0.0, 0);
    return ok && freeStationCountsAgree(data);
}

bool selectOrientationTarget(FreeStationDataT& data)
{
    const std::int16_t count = freeStationCountedTargets(data);
    std::int16_t chosen = 0;
    double longest = 0.0;
    bool faceOne = false;
    for (std::int16_t i = 0; i < count; ++i)
    {
        const TargetMeasT& target = data.targets[i];
        MeasValuesT mean;
        reduceTargetMean(target, mean, 0);
        // The longest sight wins because a sideways point error turns it least: 5 mm is 0.00025
        // rad at 20 m but 0.000025 rad at 200 m. The strict comparison keeps the earlier of two
        // equal distances, and without any valid distance index 0 stays chosen.
        if (isValidDouble(mean.slopeDistance) && mean.slopeDistance > longest)
        {
            longest = mean.slopeDistance;
            chosen = i;
        }
        if (target.faceOne.isMeasured())
            faceOne = true;
    }
    OrientationTargetT& orientation = data.orientationTarget;
    const AppCoordPointAdapterC& point = data.targets[chosen].point;
    orientation.index = chosen;
    orientation.pointId.assignNarrow(point.getPointId());
    orientation.code.assignNarrow(point.getCode());
    const StationSolutionT& s = data.solution;
    // A difference with a missing value would be a huge finite number.
    if (isValidDouble(point.getEast()) && isValidDouble(point.getNorth()) && isValidDouble(s.easting) &&
        isValidDouble(s.northing))
        orientation.azimuth = stationcalc::azimuthFromDeltas(point.getEast() - s.easting, point.getNorth() - s.northing);
    else
        orientation.azimuth = INVALID_DOUBLE;
    orientation.faceOne = faceOne ? 1 : 0;
    return freeStationCountsAgree(data);
}

// With heights 12.0, -3.2 and 4.0 the lowest is -3.2 and the offset 4.2, so the lowest target goes
// in at 1.0. A lowest height of exactly 0 gives 1.0, and one of 2.0 gives 0.
double stationHeightOffset(const FreeStationDataT& data)
{
    const std::int16_t count = freeStationCountedTargets(data);
    double lowest = FREESTATION_LOWEST_START;
    for (std::int16_t i = 0; i < count; ++i)
    {
        const double height = data.targets[i].point.getHeight();
        if (isValidDouble(height) && height < lowest)
            lowest = height;
    }
    // The library reads a height near -9999 as missing and has always worked
    // with positive heights; the offset lifts every target above 0.
    return lowest <= 0.0 ? 1.0 - lowest : 0.0;
}

bool computeStationHeight(FreeStationDataT& data)
{
    const std::int16_t count = freeStationCountedTargets(data);
    // The offset is searched over the same count that is processed; otherwise a target left out of
    // the search could reach the processor at or below 0.
    const double offset = stationHeightOffset(data);
    data.heightProcessor.setData(&data.solution);
    const bool ok = data.heightProcessor.process(data.targetSet, 0, count, offset, FREESTATION_HEIGHT_FLAGS);
    return ok && freeStationCountsAgree(data);
}

void moveDisabledTargetsToEnd(FreeStationDataT& data)
{
    const std::int16_t named = data.targetSet.countNamedTargets();
    const std::int16_t places = named < FreeStationDataT::TARGETS ? named : FreeStationDataT::TARGETS;
    TargetMeasT ordered[FreeStationDataT::TARGETS];
    std::int16_t next = 0;
    // Pass 0 collects the enabled targets and pass 1 the disabled ones: A, B (disabled), C, D
    // (disabled) becomes A, C, B, D. Each place is taken in exactly one pass, so none is lost or
    // doubled. currentTarget and the orientation target's index are not adjusted, so an index
    // taken earlier may mean another target afterwards.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (std::int16_t i = 0; i < places; ++i)
        {
            if ((data.targets[i].disabled != 0) == (pass == 1))
                ordered[next++] = data.targets[i];
        }
    }
    for (std::int16_t i = 0; i < places; ++i)
        data.targets[i] = ordered[i];
}

ResidualBlockT residualsOfTarget(const FreeStationDataT& data, std::int16_t index)
{
    const std::int16_t count = freeStationCountedTargets(data);
    if (index < 0 || index >= count || data.targets[index].disabled != 0)
        return ResidualBlockT();
    // Residual blocks exist without gaps for disabled targets. With index 1 disabled, the target
    // at index 3 has two enabled ones before it and reads block 2.
    std::int16_t rank = 0;
    for (std::int16_t i = 0; i < index; ++i)
    {
        if (data.targets[i].disabled == 0)
            ++rank;
    }
    return data.solution.residuals[rank];
}

bool applyStationToInstrument(const FreeStationDataT& data)
{
    const StationSolutionT& s = data.solution;
    AppStationAdapterC station;
    char text[stationtext::STATION_TEXT_SIZE];
    freeStationNarrowText(s.stationId, text);
    station.setPointId(text);
    freeStationNarrowText(s.stationCode, text);
    station.setCode(text);
    station.setEast(s.easting);
    station.setNorth(s.northing);
    station.setHeight(s.height);
    station.setInstrumentHeight(s.instrumentHeight);
    ZebStationAdapterC instrument;
    instrument.assign(static_cast<const StationIC&>(station));
    return true;
}

bool applyOrientationToInstrument(const FreeStationDataT& data)
{
    const OrientationTargetT& orientation = data.orientationTarget;
    char text[stationtext::STATION_TEXT_SIZE];
    freeStationNarrowText(orientation.pointId, text);
    bool ok = devSetSysAscii(72, text) == 0;
    freeStationNarrowText(orientation.code, text);
    // The call stands before "&& ok" so that it still runs after an earlier failure. A false
    // result therefore means that at least one setting failed, while others may have been made.
    ok = devSetSysAscii(73, text) == 0 && ok;
    const std::int16_t index =
        orientation.index >= 0 && orientation.index < FreeStationDataT::TARGETS ? orientation.index : 0;
    const AppCoordPointAdapterC& point = data.targets[index].point;
    storeTempCoordinates(point.getEast(), point.getNorth(), point.getHeight());
    ok = devSetSysValue(426, orientation.azimuth, false) == 0 && ok;
    ok = setInstrumentHz(data.solution.orientation, orientation.faceOne != 0) && ok;
    return ok;
}

bool setInstrumentHz(double orientation, bool faceOne)
{
    if (!isValidDouble(orientation))
        return false;
    double display = INVALID_DOUBLE;
    // Starts invalid so that a read that reports success without delivering a value is also
    // caught.
    double hz = INVALID_DOUBLE;
    if (getSysValueRetry(21, VALUE_CURRENT, display, hz) != 0 || !isValidDouble(hz))
        return false;
    const double turn = faceOne ? 4.0 * FREESTATION_PI : 3.0 * FREESTATION_PI;
    const double reading = std::fmod(turn + hz + orientation, 2.0 * FREESTATION_PI);
    if (!isValidDouble(reading) || reading < 0.0)
        return false;
    // The last distance belongs to the old circle.
    devMeasDist(TMC_MEASURE_PRG(3), true);
    bool ok = devSetSysValue(21, reading, false) == 0;
    // The status must match the turn chosen above: 0 with whole turns, 1 with the extra half turn.
    ok = devSetStatus(121, faceOne ? 0 : 1) == 0 && ok;
    return ok;
}
