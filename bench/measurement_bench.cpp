// The measurement wrappers and the double-point check beside what they wrap,
// each in one run on the simulated instrument:
// - runDistanceMeasurement (busy state, compensator check, retries, range and
//   sign checks, distance class) beside the bare devMeasDist + devWaitOnDist;
// - the double-point check of "2" among the 1,000 recorded ids 1 to 1,000
//   (1,000 lookups through the measurement iterator up to the free 1001)
//   beside the same lookups as one prepared statement in plain SQLite on the
//   job's file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "sim/InstrumentSimC.h"

namespace
{
// Compares two wrapper functions with the lower-level calls they stand on, each pair inside one
// benchmark iteration on a freshly started simulated instrument. The library's own time would
// include the rig's start and the test data, so the code takes its own clock readings and reports
// them as counters. The distance benchmark collects many samples and compares medians; the
// point-id benchmark times one long search against an equal series of SQL lookups. A failed step
// marks the run as skipped and leaves the loop.
void BM_RunDistanceMeasurementBesideBareDistance(benchmark::State& state)
{
    // Only the variable's presence counts; an empty value also selects the short run.
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 100;
    std::vector<double> bare;
    std::vector<double> wrapped;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-measurement-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            devMeasDist(TMC_MEASURE_PRG(14), false);
            // Success is 0 here but 1 for runDistanceMeasurement below, so the two checks are not
            // interchangeable.
            if (devWaitOnDist(90000) != 0)
            {
                state.SkipWithError("a bare measurement failed");
                break;
            }
            bare.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            // Bare and wrapped calls alternate, so a slow drift of the machine touches both series
            // alike. If the wrapped call fails at i = 3, bare holds four samples and wrapped
            // three.
            if (runDistanceMeasurement(0) != 1)
            {
                state.SkipWithError("a wrapped measurement failed");
                break;
            }
            wrapped.push_back(simbench::microsSince(start));
        }
    }
    const double bareUs = benchsupport::median(bare);
    const double wrappedUs = benchsupport::median(wrapped);
    state.counters["bare_median_us"] = bareUs;
    state.counters["wrapped_median_us"] = wrappedUs;
    // With medians of 200 and 250 the ratio is 1.25; a bare median of zero gives 0.0 instead of a
    // division by zero.
    state.counters["ratio"] = bareUs > 0.0 ? wrappedUs / bareUs : 0.0;
}
// One iteration is fixed because the body does its own sampling; otherwise the library could
// repeat it and start the rig anew each time.
BENCHMARK(BM_RunDistanceMeasurementBesideBareDistance)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DoublePointCheckBesidePlainSqlite(benchmark::State& state)
{
    const int ids = 1000;
    double checkUs = 0.0;
    double plainUs = 0.0;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-doublepoint-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        FSJobC job;
        job.setName("Bench");
        if (!job.store())
        {
            state.SkipWithError("the job could not be stored");
            break;
        }
        // One transaction around all the inserts spares a commit for each point. It must be
        // committed before the second connection below opens, or that connection would not see the
        // rows.
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 1; i <= ids; ++i)
        {
            FSMeasurementC m;
            m.setJobName("Bench");
            m.setPointId(std::to_string(i).c_str());
            m.store();
        }
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
        devSetSysAscii(913, "Bench");
        devSetStatus(310, 1);

        // Input and output share this buffer: the check starts from "2" and writes the free id
        // back into it.
        char id[POINT_ID_BUFFER_SIZE] = "2";
        auto start = simbench::ClockT::now();
        checkDoublePoint(id, 0, false, false);
        checkUs = simbench::microsSince(start);
        // Also guards the test data: had point 500 not been stored, the search would have ended
        // there and timed too few lookups.
        if (std::string(id) != "1001")
        {
            state.SkipWithError(("the check did not reach the free id: " + std::string(id)).c_str());
            break;
        }

        const std::string file = rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        // The clock starts after the open and stops before the close, so the plain figure covers
        // preparing, the lookups and finalizing.
        start = simbench::ClockT::now();
        sqlite3_stmt* lookup = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT 1 FROM fs_main WHERE fs_itemtype=10 AND fs_textid=? AND fs_flag1=0 LIMIT 1",
                           -1, &lookup, nullptr);
        int found = 0;
        // Runs from 2 to 1001, the same 1,000 ids the check goes through: 999 recorded ones and
        // the free one at the end.
        for (int i = 2; i <= ids + 1; ++i)
        {
            const std::string text = std::to_string(i);
            // SQLITE_TRANSIENT makes SQLite copy the string, as text dies at the end of each turn
            // while the binding outlasts the reset.
            sqlite3_bind_text(lookup, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            found += sqlite3_step(lookup) == SQLITE_ROW ? 1 : 0;
            // A statement that has been stepped must be reset before it takes a new binding.
            sqlite3_reset(lookup);
        }
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // open statements.
        sqlite3_finalize(lookup);
        plainUs = simbench::microsSince(start);
        sqlite3_close(db);
        benchmark::DoNotOptimize(found);
    }
    state.counters["check_us"] = checkUs;
    state.counters["plain_sqlite_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? checkUs / plainUs : 0.0;
}
BENCHMARK(BM_DoublePointCheckBesidePlainSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
