// The EDM settings' write-back on the real status and system-value pools
// and the unit conversions with the stand-in calculation library, in one
// run: EsuDataC::apply of a changed record (statuses, prism constants, the
// geometric reduction and projection, the ppm, the atmospheric correction
// and the refraction) beside the bare pool writes and correction calls it
// makes. The ratio says what the record adds to the calls it stands for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/settings/EsuDataC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;

void BM_EsuApplyBesideBareWritesAndCorrections(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const std::string root =
        (fs::temp_directory_path() / ("edm_settings_bench_" + std::to_string(std::random_device()()))).string();
    fs::create_directories(root + "/Windows");
    fs::create_directories(root + "/Internal Memory/System");
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root + "/Windows/" + name,
                      fs::copy_options::overwrite_existing);
    plat::setInstrumentRoot(root);
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    UnitConversionC::getInstance();
    const int count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 2000;
    {
        EsuDataC data;
        data.load();
        // A change from prism to reflectorless: every step of apply runs.
        data.values().edmMode = 6;
        data.values().individualPpm = 12.0;
        const EsuDataC::ValuesT v = data.values();
        const EsuDataC::ValuesT loaded = data.loaded();
        double apply = 0.0;
        double bare = 0.0;
        for (auto _ : state)
        {
            apply = displaybench::meanMicros(count, [&] { data.apply(); });
            bare = displaybench::meanMicros(count, [&] {
                double ppm = 0.0;
                const double option = devGetSysValueOr(539, 0.0);
                const double radius = devGetSysValueOr(537, 0.0);
                devSetStatus(161, v.edmMode);
                devSetStatus(130, v.prismType);
                devSetStatus(36, v.laserPointer);
                devSetStatus(35, v.guideLight);
                devSetSysValue(422, v.userPrismConstant, false);
                devSetStatus(201, loaded.edmMode);
                devSetStatus(207, loaded.prismType);
                devSetSysValue(87, v.reflectorHeight, false);
                devSetSysValue(420, loaded.reflectorHeight, false);
                devGeomReduction(true, v.reductionHeight, radius, ppm);
                devGeomProjection(true, v.offsetCentralMeridian, v.scaleFactor, radius, ppm);
                devSetSysValue(525, v.individualPpm, false);
                devAtmCorr(true, v.pressure, v.dryTemperature, v.wetTemperature, ppm);
                devRefractiveCorr(true, radius, v.refractionCoefficient,
                                  static_cast<unsigned short>(static_cast<short>(option)), ppm);
                benchmark::DoNotOptimize(ppm);
            });
        }
        // What apply wrote, so a run on pools that take nothing shows.
        if (devGetSysValueOr(525, -1.0) != 12.0 || devGetStatusOr(161, -1) != 6)
            state.SkipWithError("apply did not reach the pools");
        state.counters["apply_us"] = apply;
        state.counters["bare_us"] = bare;
        state.counters["ratio"] = bare > 0.0 ? apply / bare : 0.0;
    }
    CPLMgr::destroyInstance();
    SPLMgrC::destroyInstance();
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}
BENCHMARK(BM_EsuApplyBesideBareWritesAndCorrections)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
