#include "app/services/JobRecording.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CurrentJob.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/DeviceValueReads.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/SerialRecords.h"
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSCodingValueC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/FSUserIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
const std::int16_t JOB_RECORDING_BUSY_ADGET = 21;
const unsigned short JOB_RECORDING_TO_SERIAL = 76;
const unsigned short JOB_RECORDING_CODE_AFTER = 138;
const unsigned short JOB_RECORDING_RESET_CODE = 323;
const unsigned short JOB_RECORDING_HAS_DISTANCE = 160;
const unsigned short JOB_RECORDING_READ_WITH_RETRIES = 324;
const unsigned short JOB_RECORDING_OFFSET_ACTIVE = 168;
const unsigned short JOB_RECORDING_OFFSET_ONCE = 214;
const unsigned short JOB_RECORDING_POINT_ID_MODE = 185;
const unsigned short JOB_RECORDING_ORIENTATION_STATE = 121;
const unsigned short JOB_RECORDING_FACE = 122;
const unsigned short JOB_RECORDING_COMPENSATOR = 173;
const unsigned short JOB_RECORDING_HZ_DIRECTION = 171;
const unsigned short JOB_RECORDING_EDM_MODE = 161;
const unsigned short JOB_RECORDING_PRISM_TYPE = 130;

const unsigned short JOB_RECORDING_JOB_TEXT = 913;
const unsigned short JOB_RECORDING_STATION_ID = 912;
const unsigned short JOB_RECORDING_STATION_CODE = 71;
const unsigned short JOB_RECORDING_TARGET_ID = 72;
const unsigned short JOB_RECORDING_TARGET_CODE = 73;

const unsigned short JOB_RECORDING_HZ = 21;
const unsigned short JOB_RECORDING_V = 22;
const unsigned short JOB_RECORDING_SLOPE = 31;
const unsigned short JOB_RECORDING_PRISM_CONSTANT = 58;
const unsigned short JOB_RECORDING_EASTING = 84;
const unsigned short JOB_RECORDING_NORTHING = 85;
const unsigned short JOB_RECORDING_HEIGHT = 86;
const unsigned short JOB_RECORDING_INSTRUMENT_HEIGHT = 88;
const unsigned short JOB_RECORDING_TARGET_HEIGHT = 87;
const unsigned short JOB_RECORDING_AZIMUTH = 426;
const unsigned short JOB_RECORDING_OFFSETS[3] = {570, 571, 572};
const unsigned short JOB_RECORDING_MEASUREMENT_COUNTER = 972;

const unsigned short JOB_RECORDING_PURPOSE = 1011;
const unsigned short JOB_RECORDING_SAMPLES = 1012;
const unsigned short JOB_RECORDING_EXTRA_TEXT = 1013;
const unsigned short JOB_RECORDING_EXTRA_VALUE = 1014;

const double JOB_RECORDING_STATION_TOLERANCE = 0.00005;
const double JOB_RECORDING_AZIMUTH_TOLERANCE = 0.00002;
const std::uint8_t JOB_RECORDING_SETUP_SUB_ID = 5;
const std::uint8_t JOB_RECORDING_ORIENTATION_SUB_ID = 6;
const std::uint8_t JOB_RECORDING_TARGET_KIND = 10;
const std::size_t JOB_RECORDING_CODE_POINT_ID_SIZE = 57;

bool jobRecordingStatus(unsigned short id, short& value)
{
    return devGetStatus(id, value) == 0;
}

bool jobRecordingStatusSet(unsigned short id)
{
    short value = 0;
    return jobRecordingStatus(id, value) && value != 0;
}

bool jobRecordingStatusIs(unsigned short id, short wanted)
{
    short value = 0;
    return jobRecordingStatus(id, value) && value == wanted;
}

bool jobRecordingToSerial()
{
    return jobRecordingStatusSet(JOB_RECORDING_TO_SERIAL);
}

// Relation 22 in system units; INVALID_DOUBLE when it cannot be read.
double jobRecordingValue(unsigned short id)
{
    double display = 0.0;
    double value = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return value;
}

void jobRecordingText(unsigned short id, char (&text)[DEV_SYS_TEXT_SIZE])
{
    if (devGetSysAscii(id, text) != 0)
        text[0] = '\0';
    text[DEV_SYS_TEXT_SIZE - 1] = '\0';
}

// Text 912, "0" written there first when it is empty.
void jobRecordingStationId(char (&text)[DEV_SYS_TEXT_SIZE])
{
    jobRecordingText(JOB_RECORDING_STATION_ID, text);
    if (text[0] == '\0')
    {
        devSetSysAscii(JOB_RECORDING_STATION_ID, "0");
        std::strcpy(text, "0");
    }
}

TimeStampT jobRecordingNow()
{
    TimeStampT stamp;
    makeCurrentTimeStamp(stamp);
    return stamp;
}

void jobRecordingMemoryFull()
{
    // The current job's file held by another program is no full memory:
    // the box names the job in use then.
    IntMemoryFullDlgC box;
    box.run();
}

void jobRecordingSetOut(FSRecordRefT* out, const FSRecordRefT& ref)
{
    if (out != nullptr)
        *out = ref;
}

// A temporary-pool number; false when the entry cannot be read.
bool jobRecordingTempValue(unsigned short id, double& value)
{
    char* text = nullptr;
    double display = 0.0;
    SPL_UNIT kind = SPL_UNIT_NUMBER;
    char precision = 0;
    return devGetTempPoolData(id, text, display, value, kind, precision) == 0;
}

// The additional value of the programs 116 and 117 (temporary-pool entry
// 1014); an unreadable entry is set to INVALID_DOUBLE.
double jobRecordingExtraValue()
{
    double value = INVALID_DOUBLE;
    if (!jobRecordingTempValue(JOB_RECORDING_EXTRA_VALUE, value))
    {
        value = INVALID_DOUBLE;
        devSetTempPoolData(JOB_RECORDING_EXTRA_VALUE, nullptr, value, SPL_UNIT_NUMBER, 0, false);
    }
    return value;
}

// Their additional text (entry 1013); an unreadable entry is set to "".
void jobRecordingExtraText(char (&out)[DEV_SYS_TEXT_SIZE])
{
    char* text = nullptr;
    double display = 0.0;
    double value = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    out[0] = '\0';
    if (devGetTempPoolData(JOB_RECORDING_EXTRA_TEXT, text, display, value, kind, precision) != 0 ||
        text == nullptr)
    {
        devSetTempPoolData(JOB_RECORDING_EXTRA_TEXT, "", 0.0, SPL_UNIT_TEXT, 0, false);
        return;
    }
    std::strncpy(out, text, DEV_SYS_TEXT_SIZE - 1);
    out[DEV_SYS_TEXT_SIZE - 1] = '\0';
}

bool jobRecordingHasExtras(std::uint8_t code)
{
    return code == 116 || code == 117;
}

// The newest record of the item type in the current job, or invalid.
FSRecordRefT jobRecordingNewest(const char* jobName, std::uint8_t itemType)
{
    if (jobName == nullptr || jobName[0] == '\0')
        return FSRecordRefT::empty();
    FSUserIteratorC records;
    records.setJobName(jobName);
    records.addItemType(itemType);
    records.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (!records.start(false) || records.getCount() <= 0)
        return FSRecordRefT::empty();
    FSRecordRefT ref;
    records.getCurrentRef(ref);
    return ref.isValid() ? ref : FSRecordRefT::empty();
}

bool jobRecordingDiffers(double stored, double current)
{
    return stored < current - JOB_RECORDING_STATION_TOLERANCE || stored > current + JOB_RECORDING_STATION_TOLERANCE;
}

// The stored station against the current one; the repairs of unset
// coordinates run even after a difference was found.
bool jobRecordingStationChanged(const FSStationC& stored, const char* stationId)
{
    bool changed = std::strcmp(stationId, stored.getPointId()) != 0;

    const double easting = jobRecordingValue(JOB_RECORDING_EASTING);
    if (!changed)
        changed = jobRecordingDiffers(stored.getEasting(), easting);
    if (!(easting < INVALID_DOUBLE))
    {
        devSetSysValue(JOB_RECORDING_EASTING, 0.0, false);
        changed = true;
    }

    const double northing = jobRecordingValue(JOB_RECORDING_NORTHING);
    if (!(northing < INVALID_DOUBLE))
    {
        devSetSysValue(JOB_RECORDING_NORTHING, 0.0, false);
        changed = true;
    }
    else if (!changed)
    {
        changed = jobRecordingDiffers(stored.getNorthing(), northing);
    }

    if (!changed)
        changed = jobRecordingDiffers(stored.getHeight(), jobRecordingValue(JOB_RECORDING_HEIGHT)) ||
                  jobRecordingDiffers(stored.getInstrumentHeight(), jobRecordingValue(JOB_RECORDING_INSTRUMENT_HEIGHT));
    return changed;
}

// A value that must not reach a record unset: 0.0 in the record and in the
// system value.
double jobRecordingSetCoordinate(unsigned short id)
{
    const double value = jobRecordingValue(id);
    if (value < INVALID_DOUBLE)
        return value;
    devSetSysValue(id, 0.0, false);
    return 0.0;
}

bool jobRecordingOffsetProgram(std::uint8_t code)
{
    switch (code)
    {
    case 107:
    case 106:
    case 115:
    case 98:
    case 89:
    case 104:
        return true;
    default:
        return false;
    }
}

// A value that can go into a measurement record: a finite number, not the
// missing-value marker.
bool jobRecordingUsable(double value)
{
    return std::isfinite(value) && value < INVALID_DOUBLE;
}

// The failed-read path: the box, and false.
bool jobRecordingObservationOrBox(bool withDistance, double& hz, double& v, double& slope)
{
    if (readRecordObservation(withDistance, hz, v, slope))
        return true;
    ErrMeasFailedDlgC box;
    box.run();
    return false;
}

// The id cut to the 16 characters of a point id ("" when it does not fit
// 8-bit text).
void jobRecordingNarrowId(const FixStringT& id, char (&out)[POINT_ID_BUFFER_SIZE])
{
    char text[64] = {};
    if (!id.toNarrow(text, sizeof text))
        text[0] = '\0';
    std::strncpy(out, text, POINT_ID_MAX_LENGTH);
    out[POINT_ID_MAX_LENGTH] = '\0';
}

// The face field: status 122 (0 face I, 1 face II) plus 1; 1 when the
// status cannot be read.
std::uint16_t jobRecordingFace()
{
    short face = 0;
    if (!jobRecordingStatus(JOB_RECORDING_FACE, face))
        return 1;
    return static_cast<std::uint16_t>(face + 1);
}
} // namespace

FSWriteTransactionC beginJobAction(bool fixedPoints)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (!jobRecordingToSerial())
        jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
    if (fixedPoints)
        return FSWriteTransactionC(job, {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
    return FSWriteTransactionC(job, {FS_CONTENT_MEASUREMENT});
}

bool commitJobAction(FSWriteTransactionC& action)
{
    if (action.commit())
        return true;
    jobRecordingMemoryFull();
    return false;
}

bool recordMeasurement(std::uint8_t code, std::uint8_t subId, bool recordFlag, FixStringT& pointId,
                       CodeListManagerC* codeManager, bool withDistance, bool codeWithPointId)
{
    BusyStateAdgC busy(JOB_RECORDING_BUSY_ADGET);
    busy.show();
    if (jobRecordingToSerial())
        return true;

    // An observation that cannot be recorded is found before anything is
    // written: no corrections, station or orientation record without it.
    double hz = INVALID_DOUBLE;
    double v = INVALID_DOUBLE;
    double slope = INVALID_DOUBLE;
    if (!jobRecordingObservationOrBox(withDistance, hz, v, slope))
        return false;

    char id[POINT_ID_BUFFER_SIZE] = {};
    jobRecordingNarrowId(pointId, id);

    // Corrections, station, orientation, code block, 3-D offset and the
    // measurement with its code link reach the job together or not at all
    // (inside a program's transaction the program's commit decides).
    FSWriteTransactionC whole = beginJobAction();
    FSRecordRefT correctionsRef;
    FSRecordRefT stationRef;
    FSRecordRefT orientationRef;
    bool done = ensureJobOpen(code) && recordCorrectionsIfNeeded(code, subId, &correctionsRef) &&
                recordStationIfNeeded(code, subId, &stationRef) &&
                recordOrientationIfNeeded(code, subId, recordFlag, &orientationRef, correctionsRef, stationRef);
    if (done)
    {
        FSRecordRefT codeRef;
        if (!jobRecordingStatusSet(JOB_RECORDING_CODE_AFTER))
        {
            done = recordCodeBlock(code, subId, id, codeManager, codeWithPointId, &codeRef) &&
                   recordMeasurementData(code, subId, recordFlag, id, withDistance, true, INVALID_DOUBLE, nullptr,
                                         codeRef, correctionsRef, stationRef, orientationRef);
        }
        else
        {
            FSRecordRefT measurementRef;
            done = recordMeasurementData(code, subId, recordFlag, id, withDistance, true, INVALID_DOUBLE,
                                         &measurementRef, FSRecordRefT::empty(), correctionsRef, stationRef,
                                         orientationRef) &&
                   recordCodeBlock(code, subId, id, codeManager, codeWithPointId, &codeRef);
            if (done && codeRef.isValid())
            {
                // The measurement learns its code link only now.
                FSMeasurementC measurement;
                done = measurement.load(measurementRef);
                if (done)
                {
                    measurement.setLinkedRef(codeRef);
                    done = measurement.update();
                }
                if (!done)
                    jobRecordingMemoryFull();
            }
        }
    }
    // A failed commit shows the memory box: nothing of it is in the job.
    if (!done || !commitJobAction(whole))
        return false;

    // Inside a program's transaction its commit decides: the program sees
    // the id moved on now, and a rollback gives back the id and the
    // once-only offset the measurement took; the beep waits for the commit.
    short mode = 0;
    const bool keepId = jobRecordingStatus(JOB_RECORDING_POINT_ID_MODE, mode) && mode != 0 &&
                        (code == 107 || code == 92 || code == 89);
    const FixStringT before(pointId);
    if (!keepId)
        incrementPointIdString(pointId, true);
    const bool offsetTaken =
        jobRecordingStatusIs(JOB_RECORDING_OFFSET_ACTIVE, 1) && jobRecordingStatusIs(JOB_RECORDING_OFFSET_ONCE, 1);
    if (offsetTaken)
    {
        devSetStatus(JOB_RECORDING_OFFSET_ONCE, 0);
        devSetStatus(JOB_RECORDING_OFFSET_ACTIVE, 0);
    }
    FSWriteTransactionC::onRollback([&pointId, before, offsetTaken]() {
        pointId = before;
        if (offsetTaken)
        {
            devSetStatus(JOB_RECORDING_OFFSET_ONCE, 1);
            devSetStatus(JOB_RECORDING_OFFSET_ACTIVE, 1);
        }
    });
    FSWriteTransactionC::afterCommit([]() { devBeepLong(); });
    return true;
}

bool recordStationIfNeeded(std::uint8_t code, std::uint8_t subId, FSRecordRefT* out)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
    const FSRecordRefT newest = jobRecordingNewest(job, FS_ITEM_STATION);
    if (!newest.isValid())
        return recordStationForProgram(code, subId, false, out);

    char stationId[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingStationId(stationId);
    FSStationC stored;
    const bool changed = !stored.load(newest) || jobRecordingStationChanged(stored, stationId);
    if (changed)
    {
        // Kept as the station recording has always done it: the program code
        // stands in the sub-id as well.
        return recordStation(code, code, false, out);
    }
    jobRecordingSetOut(out, newest);
    return true;
}

bool recordStationForProgram(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out)
{
    if (code >= 116 && code <= 119)
        return false;
    char stationId[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_STATION_ID, stationId);
    // The default station "0" at 0,0,0 is in force only with its record: a
    // failed write, or a rollback of the action around it, puts back what
    // was there.
    const bool defaultId = stationId[0] == '\0';
    std::string oldCode;
    if (defaultId)
    {
        char stationCode[DEV_SYS_TEXT_SIZE] = {};
        jobRecordingText(JOB_RECORDING_STATION_CODE, stationCode);
        oldCode = stationCode;
        devSetSysAscii(JOB_RECORDING_STATION_ID, "0");
        devSetSysAscii(JOB_RECORDING_STATION_CODE, "");
    }
    const double oldEasting = jobRecordingValue(JOB_RECORDING_EASTING);
    const double oldNorthing = jobRecordingValue(JOB_RECORDING_NORTHING);
    const double oldHeight = jobRecordingValue(JOB_RECORDING_HEIGHT);
    const bool defaultPosition = !(oldEasting < INVALID_DOUBLE) || !(oldNorthing < INVALID_DOUBLE);
    if (defaultPosition)
    {
        devSetSysValue(JOB_RECORDING_EASTING, 0.0, false);
        devSetSysValue(JOB_RECORDING_NORTHING, 0.0, false);
        devSetSysValue(JOB_RECORDING_HEIGHT, 0.0, false);
    }
    auto putBack = [defaultId, oldCode, defaultPosition, oldEasting, oldNorthing, oldHeight]() {
        if (defaultId)
        {
            devSetSysAscii(JOB_RECORDING_STATION_ID, "");
            devSetSysAscii(JOB_RECORDING_STATION_CODE, oldCode.c_str());
        }
        if (defaultPosition)
        {
            devSetSysValue(JOB_RECORDING_EASTING, oldEasting, false);
            devSetSysValue(JOB_RECORDING_NORTHING, oldNorthing, false);
            devSetSysValue(JOB_RECORDING_HEIGHT, oldHeight, false);
        }
    };
    if (!recordStation(code, subId, recordFlag, out))
    {
        putBack();
        return false;
    }
    if (defaultId || defaultPosition)
        FSWriteTransactionC::onRollback(putBack);
    return true;
}

bool recordStation(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out)
{
    if (jobRecordingToSerial())
        return true;
    char job[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
    char stationId[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingStationId(stationId);
    char stationCode[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_STATION_CODE, stationCode);

    FSStationC station;
    station.setTimeStamp(jobRecordingNow());
    station.setAppId(code);
    station.setAppSubId(subId);
    station.setJobName(job);
    station.setPointId(stationId);
    station.setEasting(jobRecordingSetCoordinate(JOB_RECORDING_EASTING));
    station.setNorthing(jobRecordingSetCoordinate(JOB_RECORDING_NORTHING));
    station.setHeight(jobRecordingValue(JOB_RECORDING_HEIGHT));
    station.setInstrumentHeight(jobRecordingValue(JOB_RECORDING_INSTRUMENT_HEIGHT));
    station.setCode(stationCode);
    if (jobRecordingHasExtras(code))
    {
        char remark[DEV_SYS_TEXT_SIZE] = {};
        jobRecordingExtraText(remark);
        station.setRemark(remark);
        station.setSecondHeight(jobRecordingExtraValue());
    }
    station.setFlag(recordFlag);
    const bool stored = station.store();
    jobRecordingSetOut(out, station.getRecordRef());
    if (!stored)
        jobRecordingMemoryFull();
    return stored;
}

bool recordOrientationIfNeeded(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out,
                               const FSRecordRefT& correctionsRef, const FSRecordRefT& stationRef)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
    const FSRecordRefT newest = jobRecordingNewest(job, FS_ITEM_ORIENTATION_RESULT);
    if (!newest.isValid())
    {
        // The first orientation of a job is the current Hz towards the target.
        // It is in force only with its records: a failed write, or a
        // rollback of the action around it, puts the orientation back.
        double display = 0.0;
        double hz = INVALID_DOUBLE;
        const double oldAzimuth = jobRecordingValue(JOB_RECORDING_AZIMUTH);
        const bool azimuthSet = getSysValueRetry(JOB_RECORDING_HZ, VALUE_CURRENT, display, hz) == 0;
        if (azimuthSet)
            devSetSysValue(JOB_RECORDING_AZIMUTH, hz, false);
        double easting = INVALID_DOUBLE;
        double northing = INVALID_DOUBLE;
        double height = INVALID_DOUBLE;
        readTempCoordinates(easting, northing, height);
        storeTempCoordinates(easting, northing, height);
        auto putBack = [azimuthSet, oldAzimuth]() {
            if (azimuthSet)
                devSetSysValue(JOB_RECORDING_AZIMUTH, oldAzimuth, false);
        };
        if (!recordOrientation(code, subId, recordFlag, INVALID_DOUBLE, 0.0, JOB_RECORDING_TARGET_KIND, out,
                               correctionsRef, stationRef, true))
        {
            putBack();
            return false;
        }
        if (azimuthSet)
            FSWriteTransactionC::onRollback(putBack);
        return true;
    }
    if (!isOrientationUnchanged(newest))
        return recordOrientation(code, subId, false, INVALID_DOUBLE, 0.0, JOB_RECORDING_TARGET_KIND, out,
                                 correctionsRef, stationRef, true);
    if (!isOrientationStationUnchanged(job, newest, stationRef))
        return recordOrientation(code, subId, true, INVALID_DOUBLE, 0.0, JOB_RECORDING_TARGET_KIND, out,
                                 correctionsRef, stationRef, true);
    jobRecordingSetOut(out, newest);
    return true;
}

bool isOrientationUnchanged(const FSRecordRefT& ref)
{
    FSOrientationResultC stored;
    if (!stored.load(ref))
        return false;
    char target[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_TARGET_ID, target);
    if (std::strcmp(target, stored.getPointId()) != 0)
        return false;
    const double azimuth = jobRecordingValue(JOB_RECORDING_AZIMUTH);
    if (stored.getAzimuth() < azimuth - JOB_RECORDING_AZIMUTH_TOLERANCE ||
        stored.getAzimuth() > azimuth + JOB_RECORDING_AZIMUTH_TOLERANCE)
        return false;
    return jobRecordingStatusIs(JOB_RECORDING_ORIENTATION_STATE, 0) == stored.getOrientationFlag();
}

bool isOrientationStationUnchanged(const char* jobName, const FSRecordRefT& orientationRef,
                                   const FSRecordRefT& stationRef)
{
    const FSRecordRefT station = stationRef.isValid() ? stationRef : getLastStationRef(jobName);
    FSOrientationResultC orientation;
    if (!orientation.load(orientationRef))
        return false;
    FSRecordRefT inForce;
    orientation.getStationRef(inForce);
    return inForce.isValid() && station.isValid() && inForce.key == station.key;
}

bool recordOrientation(std::uint8_t code, std::uint8_t subId, bool recordFlag, double hz, double resultValue,
                       std::uint8_t targetKind, FSRecordRefT* out, const FSRecordRefT& correctionsRef,
                       const FSRecordRefT& stationRef, bool withTargetMeasurement)
{
    if (jobRecordingToSerial())
        return true;
    char job[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
    char targetId[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_TARGET_ID, targetId);
    char targetCode[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_TARGET_CODE, targetCode);
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    readTempCoordinates(easting, northing, height);

    // The target, its measurement and the result: together or not at all.
    FSWriteTransactionC whole = beginJobAction();
    FSOrientationTargetPointC target;
    target.setTimeStamp(jobRecordingNow());
    target.setAppId(code);
    target.setAppSubId(JOB_RECORDING_SETUP_SUB_ID);
    target.setJobName(job);
    target.setPointId(targetId);
    target.setTargetKind(targetKind);
    target.setEasting(easting);
    target.setNorthing(northing);
    target.setHeight(height);
    target.setCode(targetCode);
    if (jobRecordingHasExtras(code))
        target.setSecondHeight(jobRecordingExtraValue());
    target.setStationRef(stationRef);
    target.setFlag(recordFlag);
    bool stored = target.store();
    if (!stored)
    {
        jobRecordingMemoryFull();
        jobRecordingSetOut(out, FSRecordRefT::empty());
        return false;
    }
    if (withTargetMeasurement)
    {
        // No orientation is in force for the target's own measurement yet.
        stored = recordMeasurementData(code, JOB_RECORDING_SETUP_SUB_ID, recordFlag, targetId, true, false, hz,
                                       nullptr, FSRecordRefT::empty(), correctionsRef, stationRef,
                                       FSRecordRefT::empty());
        if (!stored)
        {
            jobRecordingSetOut(out, FSRecordRefT::empty());
            return false;
        }
    }

    FSOrientationResultC result;
    result.setTimeStamp(jobRecordingNow());
    result.setAppId(code);
    result.setAppSubId(subId);
    result.setJobName(job);
    result.setPointId(targetId);
    result.setAzimuth(jobRecordingValue(JOB_RECORDING_AZIMUTH));
    result.setOrientationFlag(jobRecordingStatusIs(JOB_RECORDING_ORIENTATION_STATE, 0));
    result.setTargetCount(1);
    result.setResultValue(resultValue);
    result.setSecondResultValue(INVALID_DOUBLE);
    result.setSetupMethod(code == 89 ? 2 : 1);
    result.setStationRef(stationRef);
    result.setFlag(recordFlag);
    stored = result.store();
    if (!stored)
    {
        jobRecordingSetOut(out, FSRecordRefT::empty());
        jobRecordingMemoryFull();
        return false;
    }
    if (!commitJobAction(whole))
    {
        jobRecordingSetOut(out, FSRecordRefT::empty());
        return false;
    }
    jobRecordingSetOut(out, result.getRecordRef());
    return true;
}

bool recordCodeBlock(std::uint8_t code, std::uint8_t subId, const char* pointId, CodeListManagerC* codeManager,
                     bool withPointId, FSRecordRefT* out)
{
    if (jobRecordingToSerial())
        return true;
    bool result = true;
    if (codeManager != nullptr && (codeManager->hasCode() || codeManager->isChanged()))
    {
        // Without the point id the manager records its own.
        char recordedId[JOB_RECORDING_CODE_POINT_ID_SIZE] = {};
        if (withPointId && pointId != nullptr)
            std::strncpy(recordedId, pointId, JOB_RECORDING_CODE_POINT_ID_SIZE - 1);
        char job[DEV_SYS_TEXT_SIZE] = {};
        jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
        result = codeManager->recordCode(jobRecordingNow(), code, subId, recordedId, job, out);
        if (!result)
        {
            // The code stays for the next try.
            jobRecordingMemoryFull();
            return false;
        }
    }
    // The code is done with once its records are in the job: a rollback of
    // the transaction they are in keeps it for the next try.
    if (codeManager != nullptr)
    {
        const bool wasChanged = codeManager->hasCode() || codeManager->isChanged();
        const bool reset = jobRecordingStatusIs(JOB_RECORDING_RESET_CODE, 1);
        FSWriteTransactionC::afterCommit([codeManager, wasChanged, reset]() {
            if (wasChanged)
                codeManager->setChanged(false);
            if (reset)
                codeManager->reset();
        });
    }
    return result;
}

bool recordOffsetIfActive(std::uint8_t code, std::uint8_t subId, const char* pointId, bool recordFlag, bool showBox)
{
    if (!jobRecordingOffsetProgram(code) || subId != 0 || !jobRecordingStatusSet(JOB_RECORDING_OFFSET_ACTIVE) ||
        jobRecordingToSerial())
        return true;
    FSStorageC* storage = FSStorageC::getInstance();
    if ((storage == nullptr || !storage->hasJobs(false)) && !openOrCreateDefaultJob(code, true))
        return false;
    char job[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_JOB_TEXT, job);

    double offsets[3] = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    for (int i = 0; i < 3; ++i)
    {
        double display = 0.0;
        getSysValueOrInvalid(JOB_RECORDING_OFFSETS[i], VALUE_CURRENT, display, offsets[i]);
    }
    FS3DOffsetC offset;
    offset.setPointId(pointId != nullptr ? pointId : "");
    offset.setFirstOffset(offsets[0]);
    offset.setSecondOffset(offsets[1]);
    offset.setThirdOffset(offsets[2]);
    offset.setTimeStamp(jobRecordingNow());
    offset.setAppId(code);
    offset.setAppSubId(0);
    offset.setJobName(job);
    offset.setFlag(recordFlag);
    const bool stored = offset.store();
    if (!stored && showBox)
        jobRecordingMemoryFull();
    return stored;
}

bool recordMeasurementData(std::uint8_t code, std::uint8_t subId, bool recordFlag, const char* pointId,
                           bool withDistance, bool offsetFirst, double hz, FSRecordRefT* out,
                           const FSRecordRefT& codeRef, const FSRecordRefT& correctionsRef,
                           const FSRecordRefT& stationRef, const FSRecordRefT& orientationRef)
{
    if (offsetFirst && !recordOffsetIfActive(code, subId, pointId, recordFlag))
        return false;

    double v = INVALID_DOUBLE;
    double slope = INVALID_DOUBLE;
    if (!jobRecordingObservationOrBox(withDistance, hz, v, slope))
        return false;

    char job[DEV_SYS_TEXT_SIZE] = {};
    jobRecordingText(JOB_RECORDING_JOB_TEXT, job);
    short edmMode = 0;
    jobRecordingStatus(JOB_RECORDING_EDM_MODE, edmMode);
    short prismType = 0;
    jobRecordingStatus(JOB_RECORDING_PRISM_TYPE, prismType);
    double purpose = 0.0;
    if (!jobRecordingTempValue(JOB_RECORDING_PURPOSE, purpose) || !(purpose < INVALID_DOUBLE))
        purpose = 0.0;
    double samples = 0.0;
    if (!jobRecordingTempValue(JOB_RECORDING_SAMPLES, samples) || !(samples < INVALID_DOUBLE))
        samples = 0.0;

    FSMeasurementC measurement;
    measurement.setTimeStamp(jobRecordingNow());
    measurement.setAppId(code);
    measurement.setAppSubId(subId);
    measurement.setJobName(job);
    measurement.setPointId(pointId != nullptr ? pointId : "");
    measurement.setHz(hz);
    measurement.setV(v);
    measurement.setSlopeDistance(slope);
    measurement.setTargetHeight(jobRecordingValue(JOB_RECORDING_TARGET_HEIGHT));
    measurement.setKindBits(0);
    measurement.setHasDistance(jobRecordingStatusIs(JOB_RECORDING_HAS_DISTANCE, 1) && withDistance);
    measurement.setCompensatorOn(jobRecordingStatusSet(JOB_RECORDING_COMPENSATOR));
    measurement.setStatus178Flag(jobRecordingStatusSet(178));
    measurement.setStatus179Flag(jobRecordingStatusSet(179));
    measurement.setStatus176Flag(jobRecordingStatusSet(176));
    measurement.setHzRight(jobRecordingStatusIs(JOB_RECORDING_HZ_DIRECTION, 0));
    measurement.setReflectorConstant(jobRecordingValue(JOB_RECORDING_PRISM_CONSTANT));
    measurement.setEdmType(edmMode);
    measurement.setReflectorKind(prismType);
    measurement.setPurpose(static_cast<std::int16_t>(static_cast<long>(purpose)));
    measurement.setSampleCount(static_cast<std::uint16_t>(static_cast<long>(samples)));
    devSetTempPoolData(JOB_RECORDING_PURPOSE, nullptr, 0.0, SPL_UNIT_NUMBER, 0, false);
    measurement.setFace(jobRecordingFace());
    if (codeRef.isValid())
        measurement.setLinkedRef(codeRef);
    if (correctionsRef.isValid())
        measurement.setCorrectionsRef(correctionsRef);
    if (stationRef.isValid())
        measurement.setStationRef(stationRef);
    if (orientationRef.isValid())
        measurement.setOrientationRef(orientationRef);
    measurement.setFlag(recordFlag);
    const bool stored = measurement.store();
    jobRecordingSetOut(out, measurement.getRecordRef());
    if (stored)
    {
        if (subId != JOB_RECORDING_SETUP_SUB_ID && subId != JOB_RECORDING_ORIENTATION_SUB_ID)
            incrementCounterValue(JOB_RECORDING_MEASUREMENT_COUNTER);
    }
    else
    {
        jobRecordingMemoryFull();
    }
    countProgramUse(code);
    return stored;
}

FSRecordRefT recordFixedPoint(const char* pointId, const char* jobName, double easting, double northing,
                              double height, const char* code)
{
    FSFixedPointC point;
    point.setJobName(jobName);
    point.setPointId(pointId != nullptr ? pointId : "");
    point.setEasting(easting);
    point.setNorthing(northing);
    point.setHeight(height);
    point.setCode(code != nullptr ? code : "");
    point.setPointClass(0);
    if (!point.store())
    {
        jobRecordingMemoryFull();
        return FSRecordRefT::empty();
    }
    return point.getRecordRef();
}

FSRecordRefT recordFixedPointWithRemark(const char* pointId, const char* jobName, double easting, double northing,
                                        double height, const char* code, const char* remark, double secondHeight)
{
    FSUgtFixedPointC point;
    point.setJobName(jobName);
    point.setPointId(pointId != nullptr ? pointId : "");
    point.setEasting(easting);
    point.setNorthing(northing);
    point.setHeight(height);
    point.setCode(code != nullptr ? code : "");
    point.setPointClass(0);
    point.setRemark(remark != nullptr ? remark : "");
    point.setSecondHeight(secondHeight);
    if (!point.store())
    {
        jobRecordingMemoryFull();
        return FSRecordRefT::empty();
    }
    return point.getRecordRef();
}

int deleteMeasurementWithCode(FSMeasurementC& measurement)
{
    // The measurement goes with its coding and the coding's scheme, or
    // nothing goes.
    FSWriteTransactionC whole(nullptr, {});
    bool deleted = true;
    // A coding that could not be read may be there: nothing goes then.
    const FSReadWatchC watch;
    FSRecordRefT codingRef;
    measurement.getLinkedRef(codingRef);
    if (codingRef.isValid())
    {
        FSThematicCodingValueC coding;
        if (coding.load(codingRef))
            deleted = deleteCodingValueWithScheme(coding) == 0;
    }
    deleted = deleted && !watch.failed() && measurement.deleteStored();
    return deleted && whole.commit() ? 0 : -1;
}

int deleteCodingValueWithScheme(FSCodingValueC& codingValue)
{
    if (!codingValue.getRecordRef().isValid())
        return 0;
    // The coding and its scheme together, or neither.
    FSWriteTransactionC whole(nullptr, {});
    bool deleted = true;
    const FSReadWatchC watch;
    FSRecordRefT schemeRef;
    codingValue.getCodingSchemeRef(schemeRef);
    if (schemeRef.isValid())
    {
        FSCodingSchemeC scheme;
        if (scheme.load(schemeRef))
            deleted = scheme.deleteStored();
    }
    deleted = deleted && !watch.failed() && codingValue.deleteStored();
    return deleted && whole.commit() ? 0 : -1;
}

bool sendMeasRecordRs232(const FixStringT* pointId)
{
    if (pointId == nullptr || pointId->isEmpty())
        return false;
    char id[POINT_ID_BUFFER_SIZE] = {};
    jobRecordingNarrowId(*pointId, id);
    setPointIdTextRaw(id, 1);
    if (sendFormatRecordRs232("#MeasRec#", 10, "w") != 0)
    {
        showRs232InfoOnce(true);
        return false;
    }
    return true;
}

// The angles and the distance of the measurement; false when one of them
// cannot be read or is no finite number (a read that succeeds with one
// would store it as it is).
bool readRecordObservation(bool withDistance, double& hz, double& v, double& slope)
{
    double display = 0.0;
    if (!(hz < INVALID_DOUBLE) && getSysValueRetry(JOB_RECORDING_HZ, VALUE_CURRENT, display, hz) != 0)
        return false;
    slope = INVALID_DOUBLE;
    bool read = false;
    const bool distance = jobRecordingStatusIs(JOB_RECORDING_HAS_DISTANCE, 1) && withDistance;
    if (distance && jobRecordingStatusIs(JOB_RECORDING_READ_WITH_RETRIES, 1))
        read = getSysValueRetry(JOB_RECORDING_SLOPE, VALUE_CURRENT, display, slope) == 0 &&
               getSysValueRetry(JOB_RECORDING_V, VALUE_CURRENT, display, v) == 0;
    else if (distance)
        read = devGetSysValue(JOB_RECORDING_SLOPE, VALUE_LAST_MEASUREMENT, display, slope) == 0 &&
               devGetSysValue(JOB_RECORDING_V, VALUE_LAST_MEASUREMENT, display, v) == 0;
    else
        read = getSysValueRetry(JOB_RECORDING_V, VALUE_CURRENT, display, v) == 0;
    return read && jobRecordingUsable(hz) && jobRecordingUsable(v) && (!distance || jobRecordingUsable(slope));
}
