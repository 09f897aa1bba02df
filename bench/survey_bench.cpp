// The survey's ALL, from the key to the stored record and the refreshed
// fields of the survey dialog (distance measurement on the simulated
// instrument, recording with the set-up unchanged, the next free point id,
// the fields read again), beside the bare distance measurement
// (devMeasDist + devWaitOnDist) plus plain SQLite storing the same
// measurement row into a copy of the job file (a prepared insert in its own
// transaction, the job file's pragmas), in one run. "ratio" is ALL's median
// over the bare pair's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/survey/TacApplC.h"
#include "app/programs/survey/TacDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/MeasurementWrappers.h"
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
// The simulated instrument's rig; the code list manager the survey creates
// goes before the rig's storage does.
class SurveyBenchRigT : public simbench::InstrumentRigC
{
public:
    SurveyBenchRigT() : simbench::InstrumentRigC("orla-survey-bench") {}
    ~SurveyBenchRigT() { CodeListManagerC::destroyInstance(); }
    SurveyBenchRigT(const SurveyBenchRigT&) = delete;
    SurveyBenchRigT& operator=(const SurveyBenchRigT&) = delete;
};

void BM_SurveyAllBesideBareDistanceAndStore(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 100;
    std::vector<double> all;
    std::vector<double> bare;
    for (auto _ : state)
    {
        SurveyBenchRigT rig;
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysAscii(912, "ST");
        devSetSysAscii(72, "BS");
        devSetSysAscii(11, "1");
        for (const unsigned short id : {84, 85, 86, 88})
            devSetSysValue(id, 0.0, false);
        for (const auto& [id, value] : {std::pair<unsigned short, short>{324, 1}, {76, 0}, {168, 0}, {185, 0}})
            devSetStatus(id, value);
        storeTempCoordinates(0.0, 100.0, 0.0);
        {
            TacApplC survey(TacDlgC::DIALOG_ID, false);
            TacDlgC dialog(&survey);
            dialog.activate();
            // The set-up is recorded with the first point, outside the samples.
            KeyEvtC first(KEY_TRIGGER_1, KEY_NO_CHAR);
            CommandC* command = nullptr;
            dialog.handleEvent(&first, command);
            delete command;
            FSMeasurementC recorded;
            if (!recorded.load(simbench::newestBenchMeasurement()))
            {
                state.SkipWithError("the first point was not recorded");
                break;
            }
            simbench::PlainJobTwinC plain(rig.base());
            if (!plain.ready())
            {
                state.SkipWithError("the job file has no plain twin");
                break;
            }
            for (int i = 0; i < samples; ++i)
            {
                KeyEvtC key(KEY_TRIGGER_1, KEY_NO_CHAR);
                command = nullptr;
                auto start = simbench::ClockT::now();
                dialog.handleEvent(&key, command);
                all.push_back(simbench::microsSince(start));
                delete command;

                start = simbench::ClockT::now();
                devMeasDist(TMC_MEASURE_PRG(14), false);
                const bool measured = devWaitOnDist(90000) == 0;
                const bool stored = plain.insert("PLAIN");
                bare.push_back(simbench::microsSince(start));
                if (!measured || !stored)
                {
                    state.SkipWithError("a bare measurement or store failed");
                    break;
                }
            }
            FSMeasurementIteratorC every;
            every.open("Bench");
            state.counters["measurements"] = every.getCount();
        }
    }
    const double allUs = benchsupport::median(all);
    const double bareUs = benchsupport::median(bare);
    state.counters["all_median_us"] = allUs;
    state.counters["bare_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? allUs / bareUs : 0.0;
}
BENCHMARK(BM_SurveyAllBesideBareDistanceAndStore)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
