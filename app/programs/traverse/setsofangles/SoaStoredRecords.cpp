/*
 * Finds and deletes the records that belong to one station in the current job. The public
 * functions fetch the job name, narrow the station id and pick the iterator and record types; the
 * templates then scan the job's records of that kind and compare station ids as narrow text.
 * References are collected first and deleted afterwards, so the iterator is not walking a list
 * that is being changed.
 */
#include "app/programs/traverse/setsofangles/SoaStoredRecords.h"

#include <cstring>
#include <vector>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleC.h"
#include "app/storage/FSSoaResultForCycleIteratorC.h"
#include "app/storage/FSSoaResultIteratorC.h"
#include "app/storage/FSSoaStnInfoC.h"
#include "app/storage/FSSoaStnInfoIteratorC.h"
#include "app/storage/FSSoaTgInfoC.h"
#include "app/storage/FSSoaTgInfoIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
constexpr unsigned short SOASTORED_TEXT_JOB = 913;

// These overloads give the templates one name for the station id, which the record types keep in
// differently named members.
const char* soaStoredStation(const FSSoaStnInfoC& r)
{
    return r.m_stationId;
}
const char* soaStoredStation(const FSSoaTgInfoC& r)
{
    return r.m_id1;
}
const char* soaStoredStation(const FSSoaMeasC& r)
{
    return r.m_id1;
}
const char* soaStoredStation(const FSSoaResultC& r)
{
    return r.m_id1;
}
const char* soaStoredStation(const FSSoaResultForCycleC& r)
{
    return r.m_id;
}

bool soaStoredJob(char (&job)[DEV_SYS_TEXT_SIZE])
{
    std::memset(job, 0, sizeof job);
    if (devGetSysAscii(SOASTORED_TEXT_JOB, job) != 0)
        return false;
    job[sizeof job - 1] = 0;
    return job[0] != 0;
}

// The references of the station's records of the iterator's kind.
template <class IteratorT, class RecordT>
std::vector<FSRecordRefT> soaStoredRefs(const char* job, const char* station, bool firstOnly)
{
    std::vector<FSRecordRefT> refs;
    IteratorT records;
    // The loop below ends when next() returns false, so the iterator must not start again from the
    // first record.
    records.setWrapAround(false);
    if (!records.open(job, false) || records.getCount() <= 0)
        return refs;
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        RecordT record;
        if (ref.isValid() && record.load(ref) && std::strcmp(soaStoredStation(record), station) == 0)
        {
            refs.push_back(ref);
            if (firstOnly)
                break;
        }
    } while (records.next());
    return refs;
}

// True means that nothing of the station is left, which includes the case that nothing was found.
// A reference that no longer loads counts as a failure.
template <class IteratorT, class RecordT>
bool soaDeleteAll(const char* job, const char* station)
{
    bool deleted = true;
    // A listing that could not read may have left some out.
    const FSReadWatchC watch;
    for (const FSRecordRefT& ref : soaStoredRefs<IteratorT, RecordT>(job, station, false))
    {
        RecordT record;
        if (!record.load(ref))
        {
            deleted = false;
            continue;
        }
        // deleteStored stands first so that it runs even after a failure: if the first of three
        // records fails, the other two are still tried and the result stays false.
        deleted = record.deleteStored() && deleted;
    }
    return deleted && !watch.failed();
}
} // namespace

bool soaCurrentJobName(FixStringT& jobName)
{
    char job[DEV_SYS_TEXT_SIZE];
    if (!soaStoredJob(job))
        return false;
    jobName.assignNarrow(job);
    return true;
}

bool soaHasStoredStation(const FixStringT& stationId)
{
    char job[DEV_SYS_TEXT_SIZE];
    char station[FS_TEXT_CAPACITY] = {};
    // The id must be shorter than the buffer to leave room for the terminating zero; a shortened
    // id could match another station.
    if (!soaStoredJob(job) || stationId.length() >= FS_TEXT_CAPACITY || !stationId.toNarrow(station, sizeof station))
        return false;
    BusyStateGuardC busy;
    return !soaStoredRefs<FSSoaStnInfoIteratorC, FSSoaStnInfoC>(job, station, true).empty();
}

bool soaDeleteStationRecords(const FixStringT& stationId, std::uint8_t itemType)
{
    char job[DEV_SYS_TEXT_SIZE];
    char station[FS_TEXT_CAPACITY] = {};
    if (!soaStoredJob(job) || stationId.length() >= FS_TEXT_CAPACITY || !stationId.toNarrow(station, sizeof station))
        return false;
    BusyStateGuardC busy;
    switch (itemType)
    {
    case FS_ITEM_SOA_STATION:
        return soaDeleteAll<FSSoaStnInfoIteratorC, FSSoaStnInfoC>(job, station);
    case FS_ITEM_SOA_TARGET:
        return soaDeleteAll<FSSoaTgInfoIteratorC, FSSoaTgInfoC>(job, station);
    case FS_ITEM_SOA_MEASUREMENT:
        return soaDeleteAll<FSSoaMeasIteratorC, FSSoaMeasC>(job, station);
    case FS_ITEM_SOA_RESULT:
        return soaDeleteAll<FSSoaResultIteratorC, FSSoaResultC>(job, station);
    case FS_ITEM_SOA_CYCLE_RESULT:
        return soaDeleteAll<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>(job, station);
    // An unknown type is reported as a failure, so a caller does not go on as if the records were
    // gone.
    default:
        return false;
    }
}
