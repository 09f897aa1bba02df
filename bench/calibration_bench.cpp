// Face I of a calibration set on the real pools and the device's own sets,
// in one run: the measure step of the face I dialog (compensator check, the
// angles read, the aim checked, the set stored, the change of face built)
// beside a bare devSavePointSets. The wait box before the store shows
// nothing here (no display): its 100 ms are the box's by design and stay
// out of the figure. The ratio says what the step adds to the store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalMeas1DlgC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;

void BM_CalibrationFaceOneBesideBareSave(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const std::string root =
        (fs::temp_directory_path() / ("calibration_bench_" + std::to_string(std::random_device()()))).string();
    fs::create_directories(root + "/Windows");
    fs::create_directories(root + "/Internal Memory/System");
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root + "/Windows/" + name,
                      fs::copy_options::overwrite_existing);
    plat::setInstrumentRoot(root);
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    TMCMgrC::getInstance();
    CalPointSetsC::getInstance();
    // Compensator in range; the compensator index takes any sight.
    devSetStatus(174, 0);
    const int count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 2000;
    double step = 0.0;
    double bare = 0.0;
    int stored = 0;
    {
        CalApplC application;
        for (auto _ : state)
        {
            step = displaybench::meanMicros(count, [&] {
                CalMeas1DlgC dialog(&application, CalApplC::MODE_COMP_INDEX);
                CommandC* next = dialog.measure();
                if (DlgCmdC::fromCommand(next) != nullptr)
                {
                    ++stored;
                    // The change of face goes with the command, as a dialog
                    // that cannot be shown does.
                    application.filterCommand(next);
                    next->execute();
                }
                delete next;
            });
            bare = displaybench::meanMicros(count, [&] {
                long limit = 0;
                benchmark::DoNotOptimize(devSavePointSets(true, 0, limit));
            });
        }
    }
    if (stored == 0)
        state.SkipWithError("the measure step stored no set");
    state.counters["face_one_us"] = step;
    state.counters["bare_save_us"] = bare;
    state.counters["ratio"] = bare > 0.0 ? step / bare : 0.0;
    CalPointSetsC::destroyInstance();
    TMCMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    SPLMgrC::destroyInstance();
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}
BENCHMARK(BM_CalibrationFaceOneBesideBareSave)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
