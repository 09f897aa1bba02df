// The system information with 200 jobs in memory (a station and 20
// measurements each), in one run: a whole fill of dialog 950 (versions, job
// count, memory use, the shown job's counts), the job browser stepped through
// every job (the three counts of each), and plain SQLite reading the same
// three counts from every job file (connections open, statements prepared).
// "ratio" is the browser's time over plain SQLite's for the same counts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/settings/MnuSysInfoDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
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
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

// Each job ends with 21 records of its own, one station S1 and the points P0 to P19, committed
// together. The count check in the benchmark relies on these numbers, so change both together.
void makeJobs(int jobs)
{
    for (int j = 0; j < jobs; ++j)
    {
        // The job file is made outside a transaction (it is attached), its
        // records inside one.
        const std::string name = "JOB" + std::to_string(j);
        FSJobC job;
        job.setName(name.c_str());
        job.store();
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        FSStationC station;
        station.setJobName(name.c_str());
        station.setPointId("S1");
        station.store();
        for (int i = 0; i < 20; ++i)
        {
            FSMeasurementC m;
            m.setJobName(name.c_str());
            m.setPointId(("P" + std::to_string(i)).c_str());
            // Angles run from 0 to 0.19 and distances from 10 to 29, so no two measurements of a
            // job are alike.
            m.setHz(0.01 * i);
            m.setSlopeDistance(10.0 + i);
            m.store();
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
}

// The three counts of every job file with plain SQLite; the sum, so nothing
// is optimised away.
struct PlainCountsT
{
    // Plain handles without a destructor: copying one into the vector shares the connection, and
    // the destructor of PlainCountsT closes it once through the vector's copy.
    struct FileT
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* stations = nullptr;
        sqlite3_stmt* fixedPoints = nullptr;
        sqlite3_stmt* all = nullptr;
    };
    std::vector<FileT> files;

    // Finds the files only here, so the jobs must be stored before this is built. Opening and
    // preparing are done here to keep them out of the timed counting.
    explicit PlainCountsT(const fs::path& folder)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
        {
            if (!entry.is_regular_file() || entry.path().extension() != ".db")
                continue;
            FileT f;
            if (sqlite3_open_v2(entry.path().c_str(), &f.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            {
                // SQLite can hand back a connection even when opening fails, and it still has to
                // be closed; closing null does nothing.
                sqlite3_close(f.db);
                continue;
            }
            // Only the job files hold records.
            if (sqlite3_prepare_v2(f.db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 2", -1, &f.stations,
                                   nullptr) != SQLITE_OK)
            {
                // A failed prepare leaves the statement null, so only the connection needs closing
                // before the file is passed over.
                sqlite3_close(f.db);
                continue;
            }
            sqlite3_prepare_v2(f.db, "SELECT count(*) FROM fs_main WHERE fs_itemtype IN (18, 56)", -1, &f.fixedPoints,
                               nullptr);
            sqlite3_prepare_v2(f.db, "SELECT count(*) FROM fs_main", -1, &f.all, nullptr);
            files.push_back(f);
        }
    }
    // Statements are finalized before their connection, as sqlite3_close refuses to close while
    // any are left. Finalizing null does nothing.
    ~PlainCountsT()
    {
        for (FileT& f : files)
        {
            sqlite3_finalize(f.stations);
            sqlite3_finalize(f.fixedPoints);
            sqlite3_finalize(f.all);
            sqlite3_close(f.db);
        }
    }
    // Runs a count that yields a single row. A null statement or a failed step gives 0, which
    // lowers the sum the benchmark checks at the end.
    static long step(sqlite3_stmt* statement)
    {
        long n = 0;
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
            n = sqlite3_column_int(statement, 0);
        // The value is read before the reset, which ends the read and makes the statement ready
        // for the next pass.
        sqlite3_reset(statement);
        return n;
    }
    long countAll()
    {
        long sum = 0;
        for (FileT& f : files)
            sum += step(f.stations) + step(f.fixedPoints) + step(f.all);
        return sum;
    }
};

void BM_SystemInformationBesidePlainCounts(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const std::string root =
        (fs::temp_directory_path() / ("sysinfo_bench_" + std::to_string(std::random_device()()))).string();
    fs::create_directories(root + "/Windows");
    fs::create_directories(root + "/Internal Memory/System");
    fs::create_directories(root + "/Internal Memory/DB");
    // The configuration files are put in place before the managers start on this root; a missing
    // source throws, as no error code is passed.
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root + "/Windows/" + name,
                      fs::copy_options::overwrite_existing);
    plat::setInstrumentRoot(root);
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    const int jobs = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 200;
    makeJobs(jobs);
    {
        // This block ends the dialog and the plain connections before the singletons are destroyed
        // and the folder is removed.
        MnuSysInfoDlgC dialog;
        // Activated as on the screen: the browser on the current job.
        dialog.activate();
        PlainCountsT plain(fs::path(root) / "Internal Memory" / "DB");
        double fill = 0.0;
        double walk = 0.0;
        double sqlite = 0.0;
        long sum = 0;
        for (auto _ : state)
        {
            auto start = ClockT::now();
            dialog.fill();
            // Each time is overwritten rather than added up, so the counters show the last pass;
            // the registration asks for just one.
            fill = usSince(start);
            start = ClockT::now();
            for (int j = 0; j < jobs; ++j)
                dialog.stepJob(true);
            walk = usSince(start);
            start = ClockT::now();
            sum = plain.countAll();
            sqlite = usSince(start);
        }
        dialog.deactivate();
        benchmark::DoNotOptimize(sum);
        // A job adds at least 22 to the sum: 1 from the station count and 21 from the count of all
        // records. With 200 jobs that makes 4400, with the brief run's 10 it makes 220. Further
        // files or records only raise the figures, hence the lower bounds.
        if (static_cast<int>(plain.files.size()) < jobs || sum < static_cast<long>(jobs) * 22)
        {
            const std::string why = "the job files do not hold the jobs: " + std::to_string(plain.files.size()) +
                                    " files, " + std::to_string(sum) + " counted";
            state.SkipWithError(why.c_str());
        }
        state.counters["jobs"] = jobs;
        state.counters["fill_us"] = fill;
        state.counters["browser_all_jobs_us"] = walk;
        state.counters["sqlite_all_jobs_us"] = sqlite;
        state.counters["ratio"] = sqlite > 0.0 ? walk / sqlite : 0.0;
    }
    SettingsCacheC::destroyInstance();
    FSStorageC::destroyInstance();
    CPLMgr::destroyInstance();
    SPLMgrC::destroyInstance();
    plat::clearInstrumentRoot();
    // Removed last, once the storage and the managers are gone and the root is no longer set.
    fs::remove_all(root);
}
BENCHMARK(BM_SystemInformationBesidePlainCounts)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
