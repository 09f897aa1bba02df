#include "app/services/JobRecordQueries.h"

#include <memory>

#include "app/framework/DevFacade.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short TEXT_CURRENT_JOB = 913;
constexpr unsigned short TEMP_EASTING = 423;
constexpr unsigned short TEMP_NORTHING = 424;
constexpr unsigned short TEMP_HEIGHT = 425;
constexpr char TEMP_PRECISION = -1;
constexpr std::uint8_t SUB_ID_SETUP = 5;
constexpr std::uint8_t SUB_ID_ORIENTATION = 6;

double readTemp(unsigned short id)
{
    char* text = nullptr;
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    if (devGetTempPoolData(id, text, display, system, kind, precision) != 0)
        return INVALID_DOUBLE;
    return system;
}
} // namespace

FSRecordRefT getLastStationRef(const char* jobName)
{
    char current[DEV_SYS_TEXT_SIZE] = {};
    if (jobName == nullptr || jobName[0] == '\0')
    {
        if (devGetSysAscii(TEXT_CURRENT_JOB, current) != 0)
            return FSRecordRefT::empty();
        jobName = current;
    }
    if (loadJob(jobName) == nullptr)
        return FSRecordRefT::empty();

    FSUserIteratorC stations;
    stations.setJobName(jobName);
    stations.addItemType(FS_ITEM_STATION);
    stations.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (!stations.start(false) || stations.getCount() <= 0)
        return FSRecordRefT::empty();
    FSRecordRefT ref;
    stations.getCurrentRef(ref);
    return ref.isValid() ? ref : FSRecordRefT::empty();
}

FSRecordRefT findLastMeasurementRef()
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(TEXT_CURRENT_JOB, job) != 0 || loadJob(job) == nullptr)
        return FSRecordRefT::empty();
    FSUserIteratorC measurements;
    measurements.setJobName(job);
    measurements.addItemType(FS_ITEM_MEASUREMENT);
    measurements.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    if (!measurements.start(false) || measurements.getCount() <= 0)
        return FSRecordRefT::empty();
    FSRecordRefT ref;
    measurements.getCurrentRef(ref);
    return ref.isValid() ? ref : FSRecordRefT::empty();
}

int stationHasObservations(const char* jobName, const FSRecordRefT& stationRef)
{
    if (jobName == nullptr || jobName[0] == '\0' || !stationRef.isValid())
        return 0;
    FSMeasurementIteratorC measurements;
    measurements.setUnflaggedOnly(1);
    if (!measurements.open(jobName))
        return 0;
    const int count = measurements.getCount();

    bool atStation = false;
    for (int step = 0; step < count; ++step)
    {
        if (step > 0 && !measurements.next())
            return 0;
        FSRecordRefT ref;
        measurements.getCurrentRef(ref);
        FSMeasurementC measurement;
        if (!measurement.load(ref))
            return 0;
        FSRecordRefT own;
        measurement.getStationRef(own);
        const bool ofStation = own == stationRef;
        if (!atStation)
        {
            if (!ofStation)
                continue;
            atStation = true;
        }
        else if (!ofStation)
        {
            return 0;
        }
        const std::uint8_t subId = measurement.getAppSubId();
        if (subId != SUB_ID_SETUP && subId != SUB_ID_ORIENTATION)
            return 1;
    }
    return 0;
}

short storeTempCoordinates(double easting, double northing, double height)
{
    short result = devSetTempPoolData(TEMP_EASTING, nullptr, easting, SPL_UNIT_NUMBER2, TEMP_PRECISION, false);
    const short n = devSetTempPoolData(TEMP_NORTHING, nullptr, northing, SPL_UNIT_NUMBER2, TEMP_PRECISION, false);
    const short h = devSetTempPoolData(TEMP_HEIGHT, nullptr, height, SPL_UNIT_NUMBER2, TEMP_PRECISION, false);
    if (result == 0)
        result = n != 0 ? n : h;
    return result;
}

void readTempCoordinates(double& easting, double& northing, double& height)
{
    easting = readTemp(TEMP_EASTING);
    northing = readTemp(TEMP_NORTHING);
    height = readTemp(TEMP_HEIGHT);
}
