#include "app/exchange/serial/SerialJobList.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/TimeStampT.h"
#include "app/services/CurrentJob.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"

namespace
{
const unsigned short SERIAL_JOBS_CURRENT_TEXT = 913;

struct SerialJobListT
{
    std::vector<JobListEntryT> entries;
    bool built = false;
    int current = 0;
};

SerialJobListT& serialJobList()
{
    static SerialJobListT list;
    return list;
}

void serialJobListEnsureBuilt()
{
    if (!serialJobList().built)
        rebuildSerialJobList();
}

JobListEntryT* serialJobEntryAt(int n)
{
    SerialJobListT& list = serialJobList();
    if (n < 1 || n > static_cast<int>(list.entries.size()))
        return nullptr;
    return &list.entries[static_cast<std::size_t>(n - 1)];
}

void serialJobFillCounts(JobListEntryT& entry)
{
    if (!entry.measCounted)
    {
        const int count = countJobItems(entry.name, FS_CONTENT_MEASUREMENT, 0);
        entry.measCount = count > 0 ? count : 0;
        entry.measCounted = 1;
    }
    if (!entry.fixCounted)
    {
        const int count = countJobItems(entry.name, FS_CONTENT_FIXPOINT, 0);
        entry.fixCount = count > 0 ? count : 0;
        entry.fixCounted = 1;
    }
}

void serialJobReadCurrent(char (&name)[DEV_SYS_TEXT_SIZE])
{
    name[0] = '\0';
    if (devGetSysAscii(SERIAL_JOBS_CURRENT_TEXT, name) != 0)
        name[0] = '\0';
}

// An erase that freed room clears the storage's "memory full" mark.
void serialJobReleaseFullMark()
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (storage == nullptr || storage->isOpenFailed() || !storage->isMemoryFull())
        return;
    if (!storage->checkMemoryFull(nullptr))
        storage->setMemoryFull(false);
}

// The job of entry n loaded, or null.
std::unique_ptr<FSJobC> serialJobLoadEntry(int n, std::string& name)
{
    const char* entryName = nullptr;
    if (!getJobListEntry(n, entryName) || entryName[0] == '\0')
        return nullptr;
    name = entryName;
    FSRecordRefT ref;
    if (!findJobRecord(name.c_str(), ref))
        return nullptr;
    std::unique_ptr<FSJobC> job(new FSJobC());
    if (!job->load(ref))
        return nullptr;
    return job;
}

// Whether the job has a part of that content: its job record read. A read
// that fails answers false too; the caller's read watch tells them apart.
bool serialJobHasPart(const std::string& name, int contentType)
{
    FSItemIteratorC it;
    it.setJobName(name.c_str());
    it.setContentType(contentType);
    it.addItemType(FS_ITEM_JOB);
    if (!it.start(false))
        return false;
    FSRecordRefT ref;
    it.getCurrentRef(ref);
    return ref.isValid();
}

// Whether another program holds the file of that part of the job: the host
// would delete it under that program, whose writes would then go to a file
// no one finds.
bool serialJobPartHeld(const std::string& name, int contentType)
{
    return FSStorageC::getInstance()->getDatabase().isJobFileHeldElsewhere(name, contentType);
}

// The delete of one part: a part that was not there is no failure, one the
// registry still names after its delete is.
bool serialJobDeletePart(FSJobC& job, int contentType)
{
    const bool deleted = contentType == FS_CONTENT_MEASUREMENT ? job.deleteMeasJob() : job.deleteFixPointJob();
    if (deleted)
        return true;
    std::string alias;
    int jobId = 0;
    return FSStorageC::getInstance()->getDatabase().lookupJob(job.getName(), contentType, alias, jobId) ==
           ISDatabaseC::LOOKUP_NOT_REGISTERED;
}

// The erase of one part of job n (measurements or fixed points): when the
// other part keeps the name alive, true when none of the erased part's
// records is left; else (or with recreate) an empty job of the erased kind
// is stored under the name and made current. What decides it is read before
// anything goes: a read that fails (another program holds the job's file,
// I/O) could take a part for missing, so the erase then changes nothing and
// fails, as does a delete that fails.
bool serialJobErasePart(int n, int contentType, bool recreate)
{
    FSReadWatchC watch;
    std::string name;
    std::unique_ptr<FSJobC> job = serialJobLoadEntry(n, name);
    if (job == nullptr)
        return false;
    const int otherType = contentType == FS_CONTENT_MEASUREMENT ? FS_CONTENT_FIXPOINT : FS_CONTENT_MEASUREMENT;
    const bool otherKept = !recreate && serialJobHasPart(name, otherType);
    if (watch.failed() || serialJobPartHeld(name, contentType))
        return false;
    const bool deleted = serialJobDeletePart(*job, contentType);
    serialJobReleaseFullMark();
    if (!deleted)
    {
        rebuildSerialJobList();
        return false;
    }
    if (otherKept)
    {
        rebuildSerialJobList();
        const int number = findJobListEntry(name.c_str());
        if (number == 0)
            return false;
        return contentType == FS_CONTENT_MEASUREMENT ? getJobMeasCount(number) == 0
                                                      : getJobFixPointCount(number) == 0;
    }
    job->setContentType(contentType);
    const bool stored = job->store();
    rebuildSerialJobList();
    if (stored)
        selectSerialJob(findJobListEntry(name.c_str()), false);
    return stored;
}
} // namespace

void rebuildSerialJobList()
{
    SerialJobListT& list = serialJobList();
    list.entries.clear();
    list.current = 0;
    list.built = true;
    FSJobIteratorC jobs;
    jobs.setWrapAround(false);
    if (jobs.start(false))
    {
        do
        {
            const char* name = jobs.getJobName();
            if (name == nullptr || name[0] == '\0')
                continue;
            JobListEntryT entry;
            std::strncpy(entry.name, name, SERIAL_JOB_NAME_LENGTH);
            list.entries.push_back(entry);
        } while (jobs.next());
    }
    JobListEntryT freeSlot;
    freeSlot.measCounted = 1;
    freeSlot.fixCounted = 1;
    list.entries.push_back(freeSlot);
    char current[DEV_SYS_TEXT_SIZE];
    serialJobReadCurrent(current);
    list.current = current[0] != '\0' ? findJobListEntry(current) : 0;
}

int getJobListSize()
{
    serialJobListEnsureBuilt();
    return static_cast<int>(serialJobList().entries.size());
}

bool isJobListNumber(int n)
{
    return n >= 1 && n <= getJobListSize();
}

bool getJobListEntry(int n, const char*& name)
{
    static const char EMPTY[] = "";
    serialJobListEnsureBuilt();
    const JobListEntryT* entry = serialJobEntryAt(n);
    name = entry != nullptr ? entry->name : EMPTY;
    return entry != nullptr;
}

std::int32_t getJobMeasCount(int n)
{
    JobListEntryT* entry = serialJobEntryAt(n);
    if (entry == nullptr)
        return 0;
    serialJobFillCounts(*entry);
    return entry->measCount;
}

std::int32_t getJobFixPointCount(int n)
{
    JobListEntryT* entry = serialJobEntryAt(n);
    if (entry == nullptr)
        return 0;
    serialJobFillCounts(*entry);
    return entry->fixCount;
}

void setJobFixPointCount(const char* name, std::int32_t count)
{
    // The job it counted, which need not be the current entry by the time
    // the exchange ends: another job's entry must keep its own count.
    JobListEntryT* entry = serialJobEntryAt(findJobListEntry(name));
    if (entry == nullptr)
        return;
    entry->fixCount = count;
    entry->fixCounted = 1;
}

int findJobListEntry(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    serialJobListEnsureBuilt();
    const std::vector<JobListEntryT>& entries = serialJobList().entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::strncmp(entries[i].name, name, SERIAL_JOB_NAME_LENGTH) == 0 && entries[i].name[0] != '\0')
            return static_cast<int>(i) + 1;
    return 0;
}

int findJobListEntryFrom(int n)
{
    serialJobListEnsureBuilt();
    const int size = static_cast<int>(serialJobList().entries.size());
    for (int number = n < 1 ? 1 : n; number <= size; ++number)
    {
        if (JobListEntryT* entry = serialJobEntryAt(number))
        {
            serialJobFillCounts(*entry);
            return number;
        }
    }
    return 0;
}

bool getSerialCurrentJob(char* name, std::size_t size, int& number)
{
    number = 0;
    if (name == nullptr || size == 0)
        return false;
    name[0] = '\0';
    char current[DEV_SYS_TEXT_SIZE];
    serialJobReadCurrent(current);
    int found = findJobListEntry(current);
    if (found == 0)
    {
        rebuildSerialJobList();
        found = findJobListEntry(current);
    }
    if (found == 0)
    {
        found = findJobListEntryFrom(1);
        const char* entryName = nullptr;
        // The free slot names no job.
        if (found == 0 || !getJobListEntry(found, entryName) || entryName[0] == '\0')
        {
            serialJobList().current = 0;
            return false;
        }
        devSetSysAscii(SERIAL_JOBS_CURRENT_TEXT, entryName);
    }
    serialJobList().current = found;
    const char* entryName = nullptr;
    getJobListEntry(found, entryName);
    std::snprintf(name, size, "%s", entryName);
    number = found;
    return true;
}

int getSerialCurrentJobNumber()
{
    char name[SERIAL_JOB_NAME_LENGTH + 1];
    int number = 0;
    return getSerialCurrentJob(name, sizeof name, number) ? number : 0;
}

bool selectSerialJob(int n, bool retried)
{
    serialJobListEnsureBuilt();
    const char* name = nullptr;
    bool selected = false;
    if (getJobListEntry(n, name) && name[0] != '\0')
    {
        FSRecordRefT ref;
        FSJobC job;
        if (findJobRecord(name, ref) && job.load(ref))
        {
            devSetSysAscii(SERIAL_JOBS_CURRENT_TEXT, name);
            serialJobList().current = n;
            selected = true;
        }
    }
    if (selected || retried)
        return selected;
    rebuildSerialJobList();
    return selectSerialJob(n, true);
}

bool createSerialJob(const char* name, int n, const char* creator, const char* note1, const char* note2)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    // A lookup that failed (the job's file held by another program, I/O)
    // is not "no such job": a second job of the name is never made.
    FSReadWatchC watch;
    FSRecordRefT ref;
    const bool found = findJobRecord(name, ref);
    if (watch.failed())
        return false;
    if (found)
    {
        rebuildSerialJobList();
        return findJobListEntry(name) == n;
    }
    FSJobC job;
    TimeStampT now;
    now.setNow();
    job.setCreationTime(now);
    job.setName(name);
    job.setCreator(creator != nullptr ? creator : "");
    job.setNote(0, note1 != nullptr ? note1 : "");
    job.setNote(1, note2 != nullptr ? note2 : "");
    job.setContentType(FS_CONTENT_FIXPOINT);
    const bool stored = job.store();
    rebuildSerialJobList();
    if (!stored)
        return false;
    // The engine may have cut or cleaned the name: look the job up as stored.
    const int number = findJobListEntry(job.getName());
    serialJobList().current = number;
    return selectSerialJob(number, true);
}

bool eraseSerialJob(int n)
{
    // A lookup that failed (the job's file held by another program, I/O)
    // is not "no such job": nothing goes.
    FSReadWatchC watch;
    std::string name;
    std::unique_ptr<FSJobC> job = serialJobLoadEntry(n, name);
    if (job == nullptr || watch.failed())
        return false;
    // Both parts go or neither: one another program holds keeps the job.
    if (serialJobPartHeld(name, FS_CONTENT_MEASUREMENT) || serialJobPartHeld(name, FS_CONTENT_FIXPOINT))
        return false;
    const bool measDeleted = serialJobDeletePart(*job, FS_CONTENT_MEASUREMENT);
    const bool fixDeleted = measDeleted && serialJobDeletePart(*job, FS_CONTENT_FIXPOINT);
    serialJobReleaseFullMark();
    rebuildSerialJobList();
    if (!fixDeleted)
        return false;
    selectValidCurrentJob();
    return true;
}

bool eraseSerialJobMeasurements(int n)
{
    return serialJobErasePart(n, FS_CONTENT_MEASUREMENT, false);
}

bool eraseSerialJobFixPoints(int n, bool recreate)
{
    return serialJobErasePart(n, FS_CONTENT_FIXPOINT, recreate);
}

bool eraseAllSerialJobs()
{
    const bool erased = deleteAllJobs();
    serialJobReleaseFullMark();
    selectValidCurrentJob();
    rebuildSerialJobList();
    return erased;
}

void formatSerialJobLine(char* line, std::size_t size, int n)
{
    const char* name = nullptr;
    getJobListEntry(n, name);
    std::snprintf(line, size, "%s,%d,%d,%d", name, n, static_cast<int>(getJobFixPointCount(n)),
                  static_cast<int>(getJobMeasCount(n)));
}

void releaseSerialMemoryFullMark()
{
    serialJobReleaseFullMark();
}
