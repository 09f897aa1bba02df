// Recording a measurement into a job of 10,000 measurements with the set-up
// unchanged (the corrections, station and orientation looked up and found
// unchanged, the measurement read from the simulated instrument and stored)
// beside plain SQLite storing the same measurement row into a copy of the
// job file (a prepared insert, each its own transaction, the job file's
// pragmas), in one run on the simulated instrument. "ratio" is
// recordMeasurement's median over the plain insert's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSStorageC.h"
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
void BM_RecordMeasurementBesidePlainSqlite(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int jobSize = brief ? 2000 : static_cast<int>(state.range(0));
    const int samples = brief ? 20 : 200;
    std::vector<double> recorded;
    std::vector<double> bare;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-recording-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        FSMeasurementC first;
        if (const std::string failed = simbench::recordBenchJob(jobSize, first); !failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }
        simbench::PlainJobTwinC plain(rig.base());
        if (!plain.ready())
        {
            state.SkipWithError("the job file has no plain twin");
            break;
        }
        FixStringT pointId;
        pointId.assignNarrow("1");
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            recordMeasurement(107, 0, false, pointId, nullptr, true, false);
            recorded.push_back(simbench::microsSince(start));

            start = simbench::ClockT::now();
            const bool stored = plain.insert("PLAIN");
            bare.push_back(simbench::microsSince(start));
            if (!stored)
            {
                state.SkipWithError("a plain insert failed");
                break;
            }
        }
        // The first record adds the orientation target's measurement too; an
        // unchanged set-up then adds one measurement per record.
        FSMeasurementIteratorC all;
        all.open("Bench");
        state.counters["measurements"] = all.getCount();
        if (all.getCount() != jobSize + 1 + samples)
            state.SkipWithError("the set-up was recorded again");
    }
    const double recordedUs = benchsupport::median(recorded);
    const double bareUs = benchsupport::median(bare);
    state.counters["record_median_us"] = recordedUs;
    state.counters["plain_sqlite_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? recordedUs / bareUs : 0.0;
}
BENCHMARK(BM_RecordMeasurementBesidePlainSqlite)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
