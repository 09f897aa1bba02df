// The construction site's station: the base line completed from what was
// given, the two-point resection, the station height, the move into the line
// system, the instrument set up there and the station and orientation
// records.
#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/programs/station/StationCalcBorder.h"
#include "app/programs/station/calc/PlanPosition.h"
#include "app/programs/station/calc/StationHeight.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/PointIds.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CNSSTATION_TWO_PI = 6.28318530717958;
constexpr std::int16_t CNS_BUSY_ADGET = 21;
// The same value is given to the plan and the height solution, so both treat the targets alike.
constexpr double CNS_TARGET_SD = 0.025;
constexpr std::uint8_t CNS_SETUP_KNOWN_AZIMUTH = 1;
constexpr std::int16_t CNS_TARGET_COUNT = 2;

bool cnsStationHas(double value)
{
    return value != INVALID_DOUBLE;
}

// The known base-line points as the library reads them: easting, northing,
// height first; the rest of the record is not read and stays 0.
struct CnsKnownPointT
{
    // These three must stay first and in this order, because the library reads them by position.
    double easting;
    double northing;
    double height;
    double unused[3];
};

// The library's records of the two observations, start first.
struct CnsStationRecordsT
{
    // Index 0 is the start and index 1 the end in all three arrays. Mixing them would pair an
    // observation with the wrong known point.
    stationcalc::TargetObservationT raw[2];
    stationcalc::ReducedObservationT reduced[2];
    CnsKnownPointT known[2];
};

void fillStationRecords(const ConstructionDataT& d, CnsStationRecordsT& r)
{
    // Clears the fields not set below as well, such as the unused part of the known points.
    std::memset(&r, 0, sizeof r);
    for (stationcalc::TargetObservationT& raw : r.raw)
    {
        // Not read when the observations come reduced.
        raw.hz = raw.v = raw.slopeDistance = stationcalc::MISSING_VALUE;
        raw.instrumentHeight = raw.reflectorHeight = stationcalc::MISSING_VALUE;
        raw.refraction = raw.ppm1 = raw.ppm2 = stationcalc::MISSING_VALUE;
        raw.scaleApplied = 0;
    }
    // From here on INVALID_DOUBLE is translated into the library's own mark for a missing value;
    // otherwise it would be taken for a real angle, length or coordinate.
    r.reduced[0] = {toMissingValue(d.startHz), toMissingValue(d.startDistance), toMissingValue(d.startHeightDiff)};
    r.reduced[1] = {toMissingValue(d.endHz), toMissingValue(d.endDistance), toMissingValue(d.endHeightDiff)};
    r.known[0].easting = toMissingValue(d.startE);
    r.known[0].northing = toMissingValue(d.startN);
    r.known[0].height = toMissingValue(d.startH);
    r.known[1].easting = toMissingValue(d.endE);
    r.known[1].northing = toMissingValue(d.endN);
    r.known[1].height = toMissingValue(d.endH);
}

// Records keep 16 characters of a text.
void recordText(const FixStringT& text, char (&out)[DEV_SYS_TEXT_SIZE], std::size_t longest)
{
    // A text longer than the given limit is dropped entirely, while one within the limit but over
    // 16 characters is cut to 16. With a limit of 16, a 17-character id is therefore recorded as
    // empty and not shortened.
    out[0] = '\0';
    if (text.length() > longest || !text.toNarrow(out, sizeof out))
        out[0] = '\0';
    out[16] = '\0';
}

bool recordsGoToSerial()
{
    // If the status cannot be read, the default 0 means that records go to the job.
    return devGetStatusOr(76, 0) != 0;
}

void constructionRecordHeader(FSFieldbookItemC& record)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    // Without a readable job name the record gets an empty one.
    if (devGetSysAscii(913, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
    record.setAppId(ConstructionDataT::PROGRAM_CODE);
    record.setAppSubId(ConstructionDataT::PROGRAM_CODE);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
}
} // namespace

// Needs measuredBaseLength, so computeMeasuredBaseLine comes first. When both points are given
// nothing is changed.
void completeBasePointsPlan(ConstructionDataT& d)
{
    const double length = d.measuredBaseLength;
    if (d.startGiven == 1 && d.endGiven == 0)
    {
        // One given point fixes no direction, so the line is laid due north through it. A start at
        // 100, 200 and a length of 10 put the end at 100, 210.
        d.endE = d.startE;
        d.endN = cnsStationHas(d.startN) && cnsStationHas(length) ? d.startN + length : INVALID_DOUBLE;
    }
    else if (d.startGiven == 0 && d.endGiven == 1)
    {
        // The same northward line, counted back from the end: an end at 100, 210 and a length of
        // 10 put the start at 100, 200.
        d.startE = d.endE;
        d.startN = cnsStationHas(d.endN) && cnsStationHas(length) ? d.endN - length : INVALID_DOUBLE;
    }
    else if (d.startGiven == 0 && d.endGiven == 0)
    {
        // With no point given the line gets its own system, with the start at 0, 0 and the end at
        // 0, length. A missing length passes into endN as INVALID_DOUBLE.
        d.startE = 0.0;
        d.startN = 0.0;
        d.endE = 0.0;
        d.endN = length;
    }
}

void completeBasePointsHeight(ConstructionDataT& d)
{
    // The difference is end less start. A start height of 50.0 and a difference of 0.3 give 50.3
    // for the end, and an end height of 50.3 gives 50.0 for the start. Two known heights are left
    // alone.
    const double diff = d.measuredHeightDiff;
    if (cnsStationHas(d.startH) && !cnsStationHas(d.endH))
        d.endH = cnsStationHas(diff) ? d.startH + diff : INVALID_DOUBLE;
    else if (!cnsStationHas(d.startH) && cnsStationHas(d.endH))
        d.startH = cnsStationHas(diff) ? d.endH - diff : INVALID_DOUBLE;
    else if (!cnsStationHas(d.startH) && !cnsStationHas(d.endH) && d.startGiven == 0 && d.endGiven == 0)
    {
        // Zero is taken as start height only when neither point was given. If a given point has no
        // height, both stay missing and the site is worked in plan only.
        d.startH = 0.0;
        d.endH = diff;
    }
}

// The Part's calcPlanPosition arguments on the library's records:
// observation records -> reduced (Hz, horizontal distance, height difference),
// known-point records -> targets (CnsKnownPointT through TargetArrayT),
// target records (all -9999.0) -> raw, not read with observationsReduced 1,
// station E, N and orientation correction (-9999.0, solved) -> easting,
// northing, orientation; the parameter fixed at 1.0 -> scale; the other
// outputs -> the second solution and the residual arrays; 0.025 -> targetSd;
// the final 0 -> mode (ordinary).
std::int16_t solveConstructionPlanPosition(ConstructionDataT& d)
{
    // Both base-line points must be complete in plan, and both measurements taken. The station
    // fields are written only on success, so a failed solution leaves them unchanged.
    CnsStationRecordsT r;
    fillStationRecords(d, r);
    const double missing = stationcalc::MISSING_VALUE;
    stationcalc::EstimateT easting{missing, missing};
    stationcalc::EstimateT northing{missing, missing};
    stationcalc::EstimateT orientation{missing, missing};
    stationcalc::EstimateT secondEasting{missing, missing};
    stationcalc::EstimateT secondNorthing{missing, missing};
    stationcalc::EstimateT secondOrientation{missing, missing};
    // The scale goes in as 1.0, and what comes back in it is not used.
    stationcalc::EstimateT scale{1.0, missing};
    stationcalc::ResidualT directionResiduals[stationcalc::MAX_TARGETS] = {};
    stationcalc::ResidualT distanceResiduals[stationcalc::MAX_TARGETS] = {};
    for (int i = 0; i < stationcalc::MAX_TARGETS; ++i)
        directionResiduals[i].residual = distanceResiduals[i].residual = missing;
    const stationcalc::TargetArrayT targets(r.known);
    const std::int16_t rc = stationcalc::calcPlanPosition(
        1, r.raw, r.reduced, targets, CNS_TARGET_COUNT, easting, northing, orientation, secondEasting,
        secondNorthing, secondOrientation, scale, directionResiduals, distanceResiduals, CNS_TARGET_SD, 0);
    if (rc != stationcalc::SC_OK)
        return rc;
    // Back from the library's missing mark to INVALID_DOUBLE, which the rest of the program tests
    // for. The second solution and the residuals are not used.
    d.stationE = toInvalidValue(easting.value);
    d.stationN = toInvalidValue(northing.value);
    d.orientationCorrection = toInvalidValue(orientation.value);
    return rc;
}

// calcStation: the same records, the plan position just solved as known,
// the height out, two height residuals, 0.025 and mode 0.
std::int16_t solveConstructionStationHeight(ConstructionDataT& d)
{
    const bool startHeight = cnsStationHas(d.startH);
    const bool endHeight = cnsStationHas(d.endH);
    // No height on either point is not an error: the station is then used in plan only.
    if (!startHeight && !endHeight)
    {
        d.stationH = INVALID_DOUBLE;
        return stationcalc::SC_OK;
    }
    if (startHeight != endHeight)
    {
        // One point of known height: its height less the height difference
        // measured to it; without that difference the station has none.
        const double pointH = startHeight ? d.startH : d.endH;
        const double diff = startHeight ? d.startHeightDiff : d.endHeightDiff;
        // The measured difference is point less station, hence the subtraction: a point at 100.0
        // lying 1.5 above the station gives 98.5.
        d.stationH = cnsStationHas(diff) ? pointH - diff : INVALID_DOUBLE;
        return stationcalc::SC_OK;
    }
    // With two known heights the library solves from both. It takes the plan position as known, so
    // solveConstructionPlanPosition must have succeeded before.
    CnsStationRecordsT r;
    fillStationRecords(d, r);
    const double missing = stationcalc::MISSING_VALUE;
    stationcalc::EstimateT height{missing, missing};
    stationcalc::ResidualT heightResiduals[stationcalc::MAX_TARGETS] = {};
    for (stationcalc::ResidualT& residual : heightResiduals)
        residual.residual = missing;
    const stationcalc::TargetArrayT targets(r.known);
    const std::int16_t rc =
        stationcalc::calcStation(1, r.raw, r.reduced, targets, CNS_TARGET_COUNT, toMissingValue(d.stationE),
                                 toMissingValue(d.stationN), height, heightResiduals, CNS_TARGET_SD, 0);
    // A target at the station is accepted here as well as full success. The height is taken over
    // either way and may be missing.
    if (rc != stationcalc::SC_OK && rc != stationcalc::SC_TARGET_AT_STATION)
        return rc;
    d.stationH = toInvalidValue(height.value);
    return stationcalc::SC_OK;
}

// The result is at most 16 characters, so out needs room for 17 with the terminator. The prefix
// shrinks as the id grows: 10 characters get six in front, 11 get five, and so on down to two for
// 14.
void makeConstructionStationIdFrom(const char* freeId, char* out)
{
    const std::size_t length = std::strlen(freeId);
    const char* prefix = "";
    const char* rest = freeId;
    if (length <= 10)
        prefix = "const_";
    else if (length == 11)
        prefix = "cons_";
    else if (length == 12)
        prefix = "con_";
    else if (length == 13)
        prefix = "co_";
    else if (length == 14)
        prefix = "c_";
    else if (length == 15)
        prefix = "c_", rest = freeId + 1;
    else if (length == 16)
        prefix = "c_", rest = freeId + 2;
    else
    {
        // Used for ids longer than 16 characters, where this fixed name replaces the free id
        // completely.
        std::strcpy(out, "Construction");
        return;
    }
    std::strcpy(out, prefix);
    std::strcat(out, rest);
}

void makeConstructionStationId(ConstructionDataT& d)
{
    char freeId[64] = {};
    findNextFreePointId(freeId, 0, false);
    makeConstructionStationIdFrom(freeId, d.stationId);
}

// Moves the station and both base points from the given system into the line system. For a line
// from 100, 200 to 110, 200 and a station at 105, 195, the station becomes 5, 5, the end 0, 10 and
// the start 0, 0. The order matters, since each step needs the old coordinates of the points moved
// later.
void transformStationToLineSystem(ConstructionDataT& d)
{
    const double azimuth = lineAzimuthOf(d.startE, d.startN, d.endE, d.endN);
    // The azimuth may come negative, so it is folded into 0 to 2 pi; -1.571 becomes 4.712.
    d.lineAzimuth = cnsStationHas(azimuth) ? std::fmod(azimuth + CNSSTATION_TWO_PI, CNSSTATION_TWO_PI) : INVALID_DOUBLE;
    // Turns the orientation by the line's azimuth, so that the line direction reads as zero. The
    // full turn keeps the sum positive: an azimuth of 1.571 and a correction of 0.5 give 5.212.
    d.orientationCorrection = cnsStationHas(d.lineAzimuth) && cnsStationHas(d.orientationCorrection)
                                  ? std::fmod((CNSSTATION_TWO_PI - d.lineAzimuth) + d.orientationCorrection, CNSSTATION_TWO_PI)
                                  : INVALID_DOUBLE;
    computeStationOffsets(d);
    // Keeps the station in the given system before it is overwritten, so that restoreDesignStation
    // can bring it back.
    d.designStationE = d.stationE;
    d.designStationN = d.stationN;
    d.designStationH = d.stationH;
    d.stationE = d.stationOffset;
    d.stationN = d.stationAlong;
    d.stationH = d.stationHeightDiff;
    // The shared line is still defined by the old start and end here, so along is the line length
    // and offset is practically 0.
    const ConstructionOffsetsT end = offsetsAgainstBaseLine(d, d.endE, d.endN, d.endH);
    d.endE = end.offset;
    d.endN = end.along;
    d.endH = end.heightDiff;
    // Comes last because every offset above is counted from the old start point.
    d.startE = d.startN = d.startH = 0.0;
}

std::int32_t setConstructionInstrumentStation(ConstructionDataT& d)
{
    BusyStateAdgC busy(CNS_BUSY_ADGET);
    busy.show();
    clearDistanceMeasurement();
    // Measures the angle and applies the current correction, so orientationCorrection must already
    // fit the system of the station fields.
    double azimuth = currentAzimuth(d.orientationCorrection);
    // Without an azimuth the set-up stops before the target, the circle or the station in the
    // device is changed.
    if (!cnsStationHas(azimuth))
        return 0;
    azimuth = std::fmod(azimuth + CNSSTATION_TWO_PI, CNSSTATION_TWO_PI);
    char target[DEV_SYS_TEXT_SIZE] = {};
    recordText(d.endId, target, DEV_SYS_TEXT_SIZE - 1);
    devSetSysAscii(72, target);
    devSetSysAscii(73, "");
    storeTempCoordinates(d.endE, d.endN, d.endH);
    // This write decides the outcome. The station id and coordinates are written only after the
    // circle has taken the azimuth, so a refusal leaves the device's station as it was. From then
    // on the horizontal angle reads directly as azimuth.
    if (devSetSysValue(21, azimuth, false) != 0)
        return 0;
    devSetSysValue(426, azimuth, false);
    devSetSysAscii(912, d.stationId);
    devSetSysAscii(71, "");
    devSetSysValue(84, d.stationE, false);
    devSetSysValue(85, d.stationN, false);
    devSetSysValue(86, d.stationH, false);
    return 1;
}

bool storeConstructionStation(const ConstructionDataT& d)
{
    // False here means that nothing is written to the job, not that a write failed.
    if (recordsGoToSerial())
        return false;
    FSStationC record;
    constructionRecordHeader(record);
    // Records keep 16 characters; the generated ids are never longer.
    char id[DEV_SYS_TEXT_SIZE] = {};
    // The zeroed buffer supplies the terminator behind the 16 copied characters.
    std::memcpy(id, d.stationId, 16);
    record.setPointId(id);
    record.setCode("");
    record.setEasting(d.stationE);
    record.setNorthing(d.stationN);
    record.setHeight(d.stationH);
    record.setInstrumentHeight(d.instrumentHeight);
    return record.store();
}

bool storeConstructionOrientation(const ConstructionDataT& d)
{
    if (recordsGoToSerial())
        return false;
    FSOrientationResultC record;
    constructionRecordHeader(record);
    char id[DEV_SYS_TEXT_SIZE] = {};
    recordText(d.endId, id, 16);
    record.setPointId(id);
    double display = INVALID_DOUBLE;
    double azimuth = INVALID_DOUBLE;
    // The azimuth is read back from the device, so the instrument must be set up before this
    // record is made.
    if (getSysValueRetry(21, VALUE_CURRENT, display, azimuth) != 0)
        azimuth = INVALID_DOUBLE;
    record.setAzimuth(azimuth);
    record.setTargetCount(CNS_TARGET_COUNT);
    record.setOrientationFlag(true);
    record.setSetupMethod(CNS_SETUP_KNOWN_AZIMUTH);
    record.setResultValue(INVALID_DOUBLE);
    record.setSecondResultValue(INVALID_DOUBLE);
    return record.store();
}

namespace
{
// The station and its orientation reach the job together or not at all;
// a failed write says so (the instrument stays set up: the records only log
// it).
void storeConstructionSetUp(const ConstructionDataT& d)
{
    // Must be asked first: both store functions also answer false for serial output, which would
    // otherwise bring up the memory message below.
    if (recordsGoToSerial())
        return;
    FSWriteTransactionC whole = beginJobAction();
    // The chain stops at the first failure, so the commit is reached only when both records were
    // stored.
    if (storeConstructionStation(d) && storeConstructionOrientation(d) && whole.commit())
        return;
    IntMemoryFullDlgC box;
    box.run();
}
} // namespace

// For a station already held in the fields: it neither solves nor transforms, and it does not put
// the fields back when the instrument refuses.
std::int32_t setUpAndRecordConstructionStation(ConstructionDataT& d)
{
    if (setConstructionInstrumentStation(d) == 0)
        return 0;
    storeConstructionSetUp(d);
    return 1;
}

// Needs both measurements taken, and the given flags and coordinates set. Missing base points are
// completed first, then plan and height are solved, and only then is everything moved into the
// line system. If a solution fails, 0 is returned with the completed base points left in place.
std::int32_t computeConstructionStation(ConstructionDataT& d)
{
    if (!areBothBasePointsGiven(d))
    {
        computeMeasuredBaseLine(d);
        completeBasePointsPlan(d);
    }
    completeBasePointsHeight(d);
    if (solveConstructionPlanPosition(d) != stationcalc::SC_OK)
        return 0;
    if (solveConstructionStationHeight(d) != stationcalc::SC_OK)
        return 0;
    // What the set-up changes, kept should the instrument refuse it.
    const double kept[] = {d.startE, d.startN, d.startH, d.endE, d.endN, d.endH, d.stationE, d.stationN, d.stationH,
                           d.designStationE, d.designStationN, d.designStationH, d.orientationCorrection,
                           d.lineAzimuth, d.stationAlong, d.stationOffset, d.stationHeightDiff};
    // Must list the same fields in the same order as kept, because they are restored by index. The
    // first six must remain the base line, since saveBaseLineValues reads exactly those from kept.
    double* const fields[] = {&d.startE, &d.startN, &d.startH, &d.endE, &d.endN, &d.endH, &d.stationE, &d.stationN,
                              &d.stationH, &d.designStationE, &d.designStationN, &d.designStationH,
                              &d.orientationCorrection, &d.lineAzimuth, &d.stationAlong, &d.stationOffset,
                              &d.stationHeightDiff};
    char keptId[ConstructionDataT::STATION_ID_SIZE];
    std::memcpy(keptId, d.stationId, sizeof keptId);
    makeConstructionStationId(d);
    transformStationToLineSystem(d);
    // On refusal the fields go back to their state after the solution, still in the given system,
    // and the previous station id returns.
    if (setConstructionInstrumentStation(d) != 1)
    {
        // The instrument could not be set up in the line system: records
        // would describe a set-up it does not have.
        for (std::size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i)
            *fields[i] = kept[i];
        std::memcpy(d.stationId, keptId, sizeof keptId);
        return 0;
    }
    // The base line is kept in the system of the given points.
    saveBaseLineValues(d.startId, d.endId, kept);
    storeConstructionSetUp(d);
    // The fields now hold the line system, so later shifts start from a line that begins at 0, 0.
    // The device keeps the base line as it was before the move.
    keepUnshiftedBaseLine(d);
    return 1;
}
