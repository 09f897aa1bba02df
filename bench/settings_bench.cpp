// The settings cache on the real status and system-value pools, in one run:
// a load (41 statuses, the tilt state, system value 597 and the values of
// the status settings) beside the bare reads of the same statuses through
// the device facade, and an apply with one change (every value written
// back) beside the bare writes of the same statuses. The ratios say what
// the cache adds to the pool accesses it stands for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/services/SettingsCacheC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;

// The statuses a load reads and an apply writes (209 stands for the copy of 33).
constexpr unsigned short SETTINGS_BENCH_READ[] = {204, 229, 205, 308, 32, 171, 76, 95, 30, 34, 33, 37, 29, 120,
                                                  137, 135, 106, 138, 323, 40, 41, 51, 42, 43, 206, 50, 55, 70,
                                                  71, 73, 75, 72, 74, 127, 324, 224, 28, 344, 345, 38, 158};
constexpr unsigned short SETTINGS_BENCH_WRITE[] = {204, 229, 205, 308, 171, 76, 95, 30, 34, 120, 137, 135, 106, 138,
                                                   323, 40, 41, 51, 42, 43, 206, 50, 55, 32, 209, 33, 37, 29, 324,
                                                   28, 344, 345, 224, 38, 158, 70, 71, 73, 75, 72, 74, 127};

void BM_SettingsCacheBesideBarePoolAccess(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const std::string root =
        (fs::temp_directory_path() / ("settings_bench_" + std::to_string(std::random_device()()))).string();
    fs::create_directories(root + "/Windows");
    fs::create_directories(root + "/Internal Memory/System");
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root + "/Windows/" + name,
                      fs::copy_options::overwrite_existing);
    plat::setInstrumentRoot(root);
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    const int count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 2000;
    {
        SettingsCacheC* cache = SettingsCacheC::instance();
        double load = 0.0;
        double reads = 0.0;
        double apply = 0.0;
        double writes = 0.0;
        for (auto _ : state)
        {
            load = displaybench::meanMicros(count, [&] { cache->load(); });
            reads = displaybench::meanMicros(count, [&] {
                short value = 0;
                for (unsigned short id : SETTINGS_BENCH_READ)
                    devGetStatus(id, value);
                benchmark::DoNotOptimize(value);
            });
            // The snapshot stays as loaded: every apply finds the one change.
            cache->load();
            cache->set(SettingsCacheC::STATUS_34, static_cast<short>(1 - cache->getLoaded(SettingsCacheC::STATUS_34)));
            apply = displaybench::meanMicros(count, [&] { cache->apply(); });
            // The same values written back, read before the timing.
            short values[sizeof SETTINGS_BENCH_WRITE / sizeof SETTINGS_BENCH_WRITE[0]] = {};
            for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
                values[i] = devGetStatusOr(SETTINGS_BENCH_WRITE[i], 0);
            writes = displaybench::meanMicros(count, [&] {
                for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
                    devSetStatus(SETTINGS_BENCH_WRITE[i], values[i]);
            });
        }
        // What the load read, so a run on pools that answer nothing shows.
        if (cache->getLoaded(SettingsCacheC::BRIGHTNESS) != devGetStatusOr(32, -1))
            state.SkipWithError("the cache did not read the pool");
        state.counters["load_us"] = load;
        state.counters["bare_reads_us"] = reads;
        state.counters["load_ratio"] = reads > 0.0 ? load / reads : 0.0;
        state.counters["apply_us"] = apply;
        state.counters["bare_writes_us"] = writes;
        state.counters["apply_ratio"] = writes > 0.0 ? apply / writes : 0.0;
        SettingsCacheC::destroyInstance();
    }
    CPLMgr::destroyInstance();
    SPLMgrC::destroyInstance();
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}
BENCHMARK(BM_SettingsCacheBesideBarePoolAccess)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
