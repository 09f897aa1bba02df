/*
 * Turns the free station's shared data into fieldbook records and writes one record per call.
 * Every store function fills the common header first, then the fields of its own record type, and
 * stores through one helper that also hands back the reference. The data is only read, so the
 * solution, the targets and the orientation target must be in place before the call. No
 * transaction is opened here: a caller that needs several records to stand or fall together wraps
 * the calls itself, as the measure dialog does.
 */
#include "app/programs/station/FreeStationRecords.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/programs/station/FreeStationDataT.h"
#include "app/services/DateTimeTexts.h"
#include "app/storage/FSFreeStationTargetPointC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStationResidualC.h"
#include "app/storage/FSStationResultC.h"

namespace
{
constexpr std::uint8_t FREESTATIONRECORDS_SETUP_METHOD = 3;

// Records keep 16 characters; the texts are cut there.
struct FreeStationRecordTextT
{
    // The conversion gets the whole 64 byte buffer and the cut comes afterwards, so a text
    // somewhat longer than 16 characters is shortened and not refused. A text that cannot be
    // converted becomes empty.
    explicit FreeStationRecordTextT(const FixStringT& text)
    {
        if (!text.toNarrow(buffer, sizeof buffer))
            buffer[0] = '\0';
        // Index 16 is the 17th byte: a text of 20 characters keeps its first 16, while a shorter
        // one has already ended before this point.
        buffer[16] = '\0';
    }
    // A null pointer gives an empty text.
    explicit FreeStationRecordTextT(const char* text)
    {
        buffer[0] = '\0';
        if (text != nullptr)
        {
            std::size_t i = 0;
            // The loop stops with i at 16 at the latest, so the terminator below stays well inside
            // the buffer.
            for (; i < 16 && text[i] != '\0'; ++i)
                buffer[i] = text[i];
            buffer[i] = '\0';
        }
    }
    // Used through temporaries: the pointer is valid until the end of the full statement, long
    // enough for the setter call but not for keeping in a variable.
    char buffer[64] = {};
};

// Fills what the record types have in common. The time is read at this call, so records stored one
// after another can carry different times.
void freeStationRecordHeader(FSFieldbookItemC& record, const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId)
{
    record.setJobName(FreeStationRecordTextT(data.jobName).buffer);
    record.setAppId(appId);
    record.setAppSubId(subId);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
}

// On failure ref keeps its earlier content, so the caller must look at the answer before using it.
bool freeStationStoreRecord(FSFieldbookItemC& record, FSRecordRefT* ref)
{
    const bool stored = record.store();
    if (stored && ref != nullptr)
        *ref = record.getRecordRef();
    return stored;
}

const TargetMeasT& freeStationOrientationTarget(const FreeStationDataT& data)
{
    // The index is checked before the array is touched. An index of -1 or of TARGETS falls back to
    // target 0, so the reference returned is valid in every case.
    const std::int16_t index = data.orientationTarget.index;
    return data.targets[index >= 0 && index < FreeStationDataT::TARGETS ? index : 0];
}
}  // namespace

// Takes the station from the solution, not from the entered values, so the solution must already
// hold id, coordinates and instrument height.
bool storeStation(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId, FSRecordRefT* ref)
{
    const StationSolutionT& s = data.solution;
    FSStationC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setPointId(FreeStationRecordTextT(s.stationId).buffer);
    record.setCode(FreeStationRecordTextT(s.stationCode).buffer);
    record.setEasting(s.easting);
    record.setNorthing(s.northing);
    record.setHeight(s.height);
    record.setInstrumentHeight(s.instrumentHeight);
    return freeStationStoreRecord(record, ref);
}

bool storeFreeStationTarget(const FreeStationDataT& data, std::int16_t index, std::uint8_t appId,
                            std::uint8_t subId, FSRecordRefT* ref)
{
    // Valid indexes run from 0 to TARGETS - 1; anything else is refused before a record is built.
    if (index < 0 || index >= FreeStationDataT::TARGETS)
        return false;
    const AppCoordPointAdapterC& point = data.targets[index].point;
    FSFreeStationTargetPointC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setPointId(FreeStationRecordTextT(point.getPointId()).buffer);
    record.setCode(FreeStationRecordTextT(point.getCode()).buffer);
    // Ties the target to the station id the solution holds at this moment. The measure dialog
    // calls this while targets are still being measured, so a later change of the id does not
    // reach records already stored.
    record.setStationId(FreeStationRecordTextT(data.solution.stationId).buffer);
    record.setEasting(point.getEast());
    record.setNorthing(point.getNorth());
    record.setHeight(point.getHeight());
    return freeStationStoreRecord(record, ref);
}

bool storeStationResult(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId, FSRecordRefT* ref)
{
    const StationSolutionT& s = data.solution;
    FSStationResultC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setSigmaEasting(s.sdEasting);
    record.setSigmaNorthing(s.sdNorthing);
    record.setSigmaHeight(s.sdHeight);
    // The position deviation is the root of the summed squares: 0.003 north and 0.004 east give
    // 0.005. Both inputs are tested first, so that the marker for a missing value does not enter
    // the sum and come out looking like a real deviation.
    record.setSigmaPosition(isValidDouble(s.sdEasting) && isValidDouble(s.sdNorthing)
                                ? std::sqrt(s.sdNorthing * s.sdNorthing + s.sdEasting * s.sdEasting)
                                : INVALID_DOUBLE);
    return freeStationStoreRecord(record, ref);
}

bool storeStationResidual(const FreeStationDataT& data, std::int16_t index, std::uint8_t appId,
                          std::uint8_t subId, FSRecordRefT* ref)
{
    if (index < 0 || index >= FreeStationDataT::TARGETS)
        return false;
    // The block is worked out from the data at this call. Its values go into the record unchecked,
    // so a missing residual is stored as missing.
    const ResidualBlockT block = residualsOfTarget(data, index);
    FSStationResidualC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setPointId(FreeStationRecordTextT(data.targets[index].point.getPointId()).buffer);
    record.setHzResidual(block.direction);
    record.setDistanceResidual(block.distance);
    record.setHeightResidual(block.height);
    // Only direction, distance and height are supplied here; the other three values are marked
    // invalid so they cannot be read as zero residuals.
    record.setFourthValue(INVALID_DOUBLE);
    record.setFifthValue(INVALID_DOUBLE);
    record.setSixthValue(INVALID_DOUBLE);
    return freeStationStoreRecord(record, ref);
}

bool storeOrientationTarget(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                            FSRecordRefT* ref)
{
    // Two sources meet in this record: the coordinates come from the target the index points at,
    // the id and code below from the orientation target's own entry. Both must describe the same
    // point.
    const AppCoordPointAdapterC& point = freeStationOrientationTarget(data).point;
    FSOrientationTargetPointC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setPointId(FreeStationRecordTextT(data.orientationTarget.pointId).buffer);
    record.setCode(FreeStationRecordTextT(data.orientationTarget.code).buffer);
    record.setEasting(point.getEast());
    record.setNorthing(point.getNorth());
    record.setHeight(point.getHeight());
    return freeStationStoreRecord(record, ref);
}

bool storeOrientationMeasurement(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                                 FSRecordRefT* ref)
{
    MeasValuesT mean;
    // Raw: a target measured in face II only keeps its face II readings.
    reduceTargetMean(freeStationOrientationTarget(data), mean, 1);
    FSMeasurementC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setPointId(FreeStationRecordTextT(data.orientationTarget.pointId).buffer);
    record.setHz(mean.hz);
    record.setV(mean.v);
    record.setSlopeDistance(mean.slopeDistance);
    record.setTargetHeight(mean.targetHeight);
    // Derived from the mean itself, so a target with angles but no valid distance is marked as
    // having none.
    record.setHasDistance(isValidDouble(mean.slopeDistance));
    record.setKindBits(0);
    double display = INVALID_DOUBLE;
    double constant = INVALID_DOUBLE;
    // Any answer other than 0 counts as a failed read, and the constant is reset in case the call
    // has already written to it.
    if (devGetSysValue(58, VALUE_CURRENT, display, constant) != 0)
        constant = INVALID_DOUBLE;
    record.setReflectorConstant(constant);
    // The answers of the two status reads are not tested; the starting value 0 is what gets stored
    // if a read leaves its variable alone.
    short edmType = 0;
    devGetStatus(161, edmType);
    record.setEdmType(edmType);
    short reflectorKind = 0;
    devGetStatus(130, reflectorKind);
    record.setReflectorKind(reflectorKind);
    return freeStationStoreRecord(record, ref);
}

// Joins the azimuth of the orientation target with the orientation and its deviation from the
// solution, so it belongs after a computation.
bool storeOrientationResult(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                            FSRecordRefT* ref)
{
    FSOrientationResultC record;
    freeStationRecordHeader(record, data, appId, subId);
    record.setPointId(FreeStationRecordTextT(data.orientationTarget.pointId).buffer);
    record.setAzimuth(data.orientationTarget.azimuth);
    record.setResultValue(data.solution.orientation);
    record.setSecondResultValue(data.solution.sdOrientation);
    record.setOrientationFlag(data.orientationTarget.faceOne != 0);
    record.setSetupMethod(FREESTATIONRECORDS_SETUP_METHOD);
    record.setTargetCount(data.targetSet.countNamedTargets());
    return freeStationStoreRecord(record, ref);
}
