// The job list and the job search's accept, one run each:
//  - the export's job list (14555) filled and sorted for 255 jobs (every job
//    id the registry hands out; 300 do not fit), each job record looked up
//    and loaded (past the storage's attach limit), beside
//    plain SQLite opening every job file and reading its job record; goal:
//    within twice plain SQLite ("ratio").
//  - the corrections count the accept of the job search runs on a job of
//    100,000 records, beside plain SQLite's count of item type 9 in that
//    job's file ("count_ratio", reported).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/data/search/DamJobSelDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

double usSince(ClockT::time_point start)
{
    // The double period keeps fractions of a microsecond: 1,500 ns comes out as 1.5.
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

// A root with the pools, for the storage and the texts.
std::string makeRoot(const char* prefix)
{
    plat::setDebugOutputEnabled(false);
    // The random suffix keeps runs that share the temp directory out of each other's roots.
    const std::string root = (fs::temp_directory_path() / (prefix + std::to_string(std::random_device()()))).string();
    fs::create_directories(root + "/Windows");
    fs::create_directories(root + "/Internal Memory/System");
    fs::create_directories(root + "/Internal Memory/DB");
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root + "/Windows/" + name,
                      fs::copy_options::overwrite_existing);
    // The folders and the three .conf files are in place before the root is set, and the root is
    // set before the managers below are first asked for.
    plat::setInstrumentRoot(root);
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    return root;
}

// The managers go before their files do. The benchmarks share one process, so the next makeRoot
// must not meet a storage or settings cache from the deleted root. Objects that use the storage
// have to be gone before this call.
void dropRoot(const std::string& root)
{
    SettingsCacheC::destroyInstance();
    FSStorageC::destroyInstance();
    CPLMgr::destroyInstance();
    SPLMgrC::destroyInstance();
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}

std::vector<fs::path> jobFiles(const std::string& root)
{
    std::vector<fs::path> files;
    // The walk covers the whole DB tree and takes every .db file, a job's or not, in no fixed
    // order; callers may therefore get more files than there are jobs.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "Internal Memory" / "DB"))
        if (entry.is_regular_file() && entry.path().extension() == ".db")
            files.push_back(entry.path());
    return files;
}

// Opens every job file and reads its job record's bytes; the byte count.
long plainJobRecords(const std::vector<fs::path>& files)
{
    // A file that does not open, or has no row of item type 1, adds nothing and raises no error.
    long bytes = 0;
    for (const fs::path& file : files)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT fs_object FROM fs_main WHERE fs_itemtype = 1 LIMIT 1", -1,
                                   &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                bytes += sqlite3_column_bytes(statement, 0);
            // Finalizing comes before closing, since SQLite refuses to close a connection with a
            // live statement. After a failed prepare the pointer is null, which finalize accepts.
            sqlite3_finalize(statement);
        }
        // This stands outside the success branch because a failed open usually still leaves a
        // handle that has to be released.
        sqlite3_close(db);
    }
    return bytes;
}

void BM_JobListBesidePlainJobRecords(benchmark::State& state)
{
    const std::string root = makeRoot("jobs_bench_list_");
    const int jobs = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 255;
    for (int j = 0; j < jobs; ++j)
    {
        FSJobC job;
        // 7919 shares no factor with 1000, so the names stay distinct for up to 1000 jobs, yet
        // come out of order: JOB0, JOB919, JOB838, JOB757. That gives the sort real work.
        const std::string name = "JOB" + std::to_string((j * 7919) % 1000);
        job.setName(name.c_str());
        // Days stop at 28, so every month takes them, February too. Job 254 gets 3 March 2014.
        job.setCreationTime(TimeStampT::fromDate(2000 + j % 30, 1 + j % 12, 1 + j % 28, 8, 0, 0));
        job.store();
    }
    {
        // The enclosing block destroys the list before dropRoot takes the storage away.
        DamJobSelDlgC list(nullptr);
        // The files are gathered ahead of the loop, so the directory walk counts in neither time.
        const std::vector<fs::path> files = jobFiles(root);
        double fill = 0.0;
        double plain = 0.0;
        double walk = 0.0;
        long bytes = 0;
        for (auto _ : state)
        {
            // The registry walk alone, the part of the fill that is no load.
            auto start = ClockT::now();
            FSJobIteratorC names;
            if (names.start(false))
                for (int i = names.count(); i > 0; --i)
                    names.next();
            walk = usSince(start);
            start = ClockT::now();
            list.fillEntries();
            list.list().sortByName(true);
            fill = usSince(start);
            start = ClockT::now();
            bytes = plainJobRecords(files);
            plain = usSince(start);
        }
        benchmark::DoNotOptimize(bytes);
        // The list must match exactly, while extra .db files are allowed: 255 jobs beside 256
        // files pass.
        if (list.list().count() != jobs || static_cast<int>(files.size()) < jobs)
        {
            const std::string why = "listed " + std::to_string(list.list().count()) + " of " + std::to_string(jobs) +
                                    " jobs, " + std::to_string(files.size()) + " files";
            state.SkipWithError(why.c_str());
        }
        state.counters["jobs"] = jobs;
        state.counters["list_fill_sort_us"] = fill;
        state.counters["walk_us"] = walk;
        state.counters["sqlite_job_records_us"] = plain;
        // The fill time here includes the sort and the registry walk; walk_us is reported only
        // beside it. A fill of 30,000 us against 20,000 us gives 1.5.
        state.counters["ratio"] = plain > 0.0 ? fill / plain : 0.0;
    }
    // SkipWithError does not leave the function, so the root is dropped after a failed check too.
    dropRoot(root);
}
// One iteration is fixed because the library would otherwise call the function again with growing
// counts, storing all the jobs each time.
BENCHMARK(BM_JobListBesidePlainJobRecords)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AcceptCountBesidePlainCount(benchmark::State& state)
{
    const std::string root = makeRoot("jobs_bench_accept_");
    const int records = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1000 : 100000;
    {
        FSJobC job;
        job.setName("BIG");
        job.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < records; ++i)
    {
        // Every 10,000th record, starting with the first, is a corrections record instead of a
        // measurement: 10 among 100,000, or 1 among the brief run's 1,000.
        if (i % 10000 == 0)
        {
            FSCorrectionsC corrections;
            corrections.setJobName("BIG");
            corrections.store();
            continue;
        }
        FSMeasurementC m;
        m.setJobName("BIG");
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setHz(0.001 * i);
        m.setSlopeDistance(10.0);
        m.store();
    }
    // The commit has to come before the loop: the plain count uses its own connection, which does
    // not see uncommitted rows.
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    const std::vector<fs::path> files = jobFiles(root);
    double accept = 0.0;
    double plain = 0.0;
    long counted = 0;
    long plainCount = 0;
    for (auto _ : state)
    {
        // The accept's count: the current job's corrections records.
        auto start = ClockT::now();
        FSUserIteratorC corrections;
        corrections.setJobName("BIG");
        corrections.addItemType(FS_ITEM_CORRECTIONS);
        // A start that fails counts as 0, which the check after the loop reports, as at least one
        // record is expected.
        counted = corrections.start(false) ? corrections.getCount() : 0;
        accept = usSince(start);
        start = ClockT::now();
        // This count is summed over the files, so it restarts in each pass; the other figures are
        // simply assigned.
        plainCount = 0;
        for (const fs::path& file : files)
        {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            {
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 9", -1, &statement,
                                       nullptr) == SQLITE_OK &&
                    sqlite3_step(statement) == SQLITE_ROW)
                    plainCount += sqlite3_column_int(statement, 0);
                sqlite3_finalize(statement);
            }
            sqlite3_close(db);
        }
        plain = usSince(start);
    }
    // The division rounds up because record 0 is already a corrections record: 109,999 / 10,000
    // gives 10, and 10,999 / 10,000 gives 1.
    const long expected = (records + 9999) / 10000;
    // Both counts must be right before the times can be compared, since a quick wrong answer would
    // spoil the ratio.
    if (counted != expected || plainCount != expected)
    {
        const std::string why = "counted " + std::to_string(counted) + " and " + std::to_string(plainCount) +
                                " corrections records, not " + std::to_string(expected);
        state.SkipWithError(why.c_str());
    }
    state.counters["records"] = records;
    state.counters["accept_count_us"] = accept;
    state.counters["sqlite_count_us"] = plain;
    state.counters["count_ratio"] = plain > 0.0 ? accept / plain : 0.0;
    dropRoot(root);
}
BENCHMARK(BM_AcceptCountBesidePlainCount)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
