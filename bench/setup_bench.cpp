// The program set-up panel's state refresh (job with corrections, newest
// station, newest orientation and its station, newest tolerance record, all
// against the current values) on a job of 10,000 measurements recorded on
// the simulated instrument, beside plain SQLite reading the same newest
// records of the job file with statements prepared once. "ratio" is the
// refresh's median over the plain reads' median.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/menus/InitDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/Units/UnitConversionC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "sim/InstrumentSimC.h"

namespace
{
// Times the panel's refreshes first and the plain reads after them, both on the same recorded job
// and with the same number of samples, then reports the two medians. A failed step breaks out of
// the state loop, so the counters at the end are set even then.
void BM_SetupRefreshBesidePlainSqlite(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    // A brief run ignores the registered argument and records 2000 measurements instead.
    const int jobSize = brief ? 2000 : static_cast<int>(state.range(0));
    const int samples = brief ? 20 : 200;
    std::vector<double> refresh;
    std::vector<double> plain;
    for (auto _ : state)
    {
        // Lives inside the loop body, so a break takes the simulated instrument down through the
        // destructor too.
        simbench::InstrumentRigC rig("orla-setup-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        FSMeasurementC first;
        // The helper answers with the reason for a failure; an empty text means the job was
        // recorded.
        if (const std::string failed = simbench::recordBenchJob(jobSize, first); !failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }

        FixStringT title;
        title.assignNarrow("Survey");
        UserCmdC start(CMD_KIND_USER, 1);
        InitDlgC panel(InitDlgC::LAYOUT_PROGRAMS, &title, InitDlgC::START_SOFTKEY, &start, 107);
        // This refresh is not timed. It shows that the panel finds the recorded job and station
        // before any sample is taken.
        panel.refreshStates();
        if (!panel.isJobSet() || !panel.isStationSet())
        {
            state.SkipWithError("the recorded set-up is not seen as set");
            break;
        }
        // Reported only: a job whose orientation is not seen as set is still measured.
        state.counters["orientation_set"] = panel.isOrientationSet() ? 1 : 0;
        for (int i = 0; i < samples; ++i)
        {
            const auto begin = simbench::ClockT::now();
            panel.refreshStates();
            refresh.push_back(simbench::microsSince(begin));
        }

        const std::string file = rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            // SQLite can return a handle from a failed open, and it has to be closed as well.
            sqlite3_close(db);
            state.SkipWithError("the job file did not open");
            break;
        }
        // Type 2 is read twice on purpose of the comparison: once as the newest station and once
        // for the orientation's station. Descending record order with a limit of 1 yields the
        // newest record of a type.
        const char* const statements[] = {
            "SELECT count(*) FROM fs_main WHERE fs_itemtype=9",
            "SELECT fs_object FROM fs_main WHERE fs_itemtype=2 ORDER BY fs_recid DESC LIMIT 1",
            "SELECT fs_object FROM fs_main WHERE fs_itemtype=7 ORDER BY fs_recid DESC LIMIT 1",
            "SELECT fs_object FROM fs_main WHERE fs_itemtype=2 ORDER BY fs_recid DESC LIMIT 1",
            "SELECT fs_object FROM fs_main WHERE fs_itemtype=52 ORDER BY fs_recid DESC LIMIT 1",
        };
        std::vector<sqlite3_stmt*> prepared;
        for (const char* sql : statements)
        {
            sqlite3_stmt* statement = nullptr;
            // A statement that fails to prepare stays null and is still pushed; the sampling loop
            // then steps over it.
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            prepared.push_back(statement);
        }
        std::size_t bytes = 0;
        for (int i = 0; i < samples; ++i)
        {
            const auto begin = simbench::ClockT::now();
            for (sqlite3_stmt* statement : prepared)
            {
                // One step is enough, as each statement gives at most one row. Adding up the sizes
                // makes the loop fetch each result.
                if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
                // Without the reset the next sample would carry on after the first row instead of
                // running the query again.
                sqlite3_reset(statement);
            }
            plain.push_back(simbench::microsSince(begin));
        }
        // The statements go before the connection, since sqlite3_close refuses to close while
        // prepared statements remain.
        for (sqlite3_stmt* statement : prepared)
            sqlite3_finalize(statement);
        sqlite3_close(db);
        // Keeps the sum in use, so the compiler cannot drop the work that feeds it.
        benchmark::DoNotOptimize(bytes);
        // Counted after both timings, so opening the iterator adds to neither; the counter shows
        // how large the job really was.
        FSMeasurementIteratorC all;
        all.open("Bench");
        state.counters["measurements"] = all.getCount();
    }
    const double refreshUs = benchsupport::median(refresh);
    const double plainUs = benchsupport::median(plain);
    state.counters["refresh_median_us"] = refreshUs;
    state.counters["plain_sqlite_median_us"] = plainUs;
    // A ratio of 0 means there was no plain median to divide by, not a refresh that took no time.
    state.counters["ratio"] = plainUs > 0.0 ? refreshUs / plainUs : 0.0;
}
// The argument is the job size. A single iteration suffices because the samples are looped inside,
// and a further one would record the whole job again.
BENCHMARK(BM_SetupRefreshBesidePlainSqlite)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
