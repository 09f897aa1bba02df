// Job files come from outside (a card, a stick, a copy made on a computer)
// and are attached at start: any file in the database folder is attached or
// refused by the attach checks, a refused file is left as it was, and every
// record of a job attached is read by its record class within bounds; a
// record stored into it and deleted again finds the job's own triggers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FuzzRoot.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/FileSystem.h"

namespace
{
// The status the storage reads: job files may take 11 MiB (184).
class JobFileStatusPoolD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 184 ? 1 : 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

const char* const JOB_FILE = "Internal Memory/DB/job-fuzz-01.db";

struct JobT
{
    int id;
    std::string name;
    int contentType;
    std::string alias;
};

std::string text(const ISResultT& r, int column)
{
    const char* t = r.getText(column);
    return t != nullptr ? t : "";
}

std::vector<JobT> attachedJobs(ISConnectionC& c)
{
    std::vector<JobT> jobs;
    ISResultT r;
    for (int rc = c.query("SELECT fs_jobid, fs_jobname, fs_contenttype, fs_dbname FROM temp.fs_jobs;", nullptr, r);
         rc == ISConnectionC::RC_ROW; rc = r.next())
        jobs.push_back({r.getInt(0), text(r, 1), r.getInt(2), text(r, 3)});
    return jobs;
}

// Every record (the first 64) through its class and the row readers.
void readRecords(FSStorageC& storage, const JobT& job)
{
    std::vector<FSRecordRefT> refs;
    {
        ISResultT r;
        for (int rc = storage.getConnection().query(
                 "SELECT fs_recid, fs_itemtype FROM " + job.alias + ".fs_main ORDER BY fs_recid LIMIT 64;", nullptr,
                 r);
             rc == ISConnectionC::RC_ROW; rc = r.next())
            refs.push_back(FSRecordRefT::make(job.id, r.getInt64(0), static_cast<uint8_t>(r.getInt(1))));
    }
    for (const FSRecordRefT& ref : refs)
    {
        createItemFromRef(ref);
        std::vector<uint8_t> blob;
        storage.loadBlob(ref, blob);
        std::string text;
        storage.getTextId(ref, text);
    }
    // The iterator's walk over the job's points and other records, forwards
    // and back, as the programs list them (its queries are our own; the
    // rows it pages through are the file's).
    FSItemIteratorC it;
    it.setJobName(job.name.c_str());
    it.setContentType(job.contentType);
    it.addItemTypeGroup(1, false);
    if (!it.start(false))
        return;
    int steps = 0;
    while (steps < 64 && it.next())
        ++steps;
    while (steps-- > 0 && it.previous())
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
    }
}
} // namespace

// Input: the bytes of a job file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_started = [] {
        fuzzroot::root();
        FSMgrC::getInstance();
        static JobFileStatusPoolD pool;
        StatusPoolIC::install(&pool);
        return plat::createDirectoryTree(u"\\Internal Memory\\DB") == plat::Rc::Ok;
    }();
    if (!s_started)
        __builtin_trap();
    fuzzroot::put(JOB_FILE, data, size);

    FSStorageC* storage = FSStorageC::getInstance();
    const std::vector<JobT> jobs = attachedJobs(storage->getConnection());
    for (const JobT& job : jobs)
    {
        readRecords(*storage, job);
        FSRecordRefT ref;
        const uint8_t blob[] = {10, 0, 0, 0, 1, 2, 3, 4};
        if (storage->insertRow(job.name, job.contentType, 10, "FUZZ", blob, sizeof blob, ref))
            storage->deleteRow(ref, 10);
    }
    FSStorageC::destroyInstance();

    // A refused file stays as it was (one holding no table at all, which a
    // creation cut short leaves, is removed).
    const std::string host = fuzzroot::root() + "/" + JOB_FILE;
    if (jobs.empty() && std::filesystem::exists(host))
    {
        std::ifstream in(host, std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (kept != std::string(reinterpret_cast<const char*>(data), size))
            __builtin_trap();
    }
    for (const char* extra : {"", "-journal", "-wal", "-shm"})
        fuzzroot::drop(std::string(JOB_FILE) + extra);
    return 0;
}
