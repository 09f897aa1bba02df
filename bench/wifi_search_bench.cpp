// The WiFi search of the communication settings from its softkey to the
// listed rows (the 500 ms pause the search keeps before it asks, the busy
// state, the module's scan, the rows and the title) beside a bare
// devSearchWIFI on the same module, in one run: the real ESP32 manager on
// the simulated module with twenty networks in the scene. "ratio" is the
// dialog's search over the bare call; "dialog_over_pause_us" what the
// dialog adds besides its pause and the call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/settings/WIFISrchDlgC.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/wireless/BTEspMgr.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "platform/RadioModuleDriverC.h"
#include "sim/InstrumentSimC.h"

namespace
{
using Clock = std::chrono::steady_clock;

double microsOf(const std::function<void()>& step)
{
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_WifiSearchFromTheSoftkeyBesideTheBareCall(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 2 : 10;
    std::string base;
    InstrumentSimC sim;
    SimSceneC scene;
    std::string sceneText = "station 0 0 0 1.5\n";
    for (int i = 1; i <= WIFISrchDlgC::CAPACITY; ++i)
        sceneText += "wifi net-" + std::to_string(i) + " -" + std::to_string(40 + i) + " 3 pw" + std::to_string(i) + "\n";
    std::istringstream in(sceneText);
    std::string error;
    plat::RadioModuleDriverC::instance().reset();
    if (!benchsupport::makeBenchRoot("orla-wifi-search-bench", base) || !scene.parse(in, error) ||
        sim.start(scene) != plat::Rc::Ok)
    {
        state.SkipWithError("the simulator did not start");
        return;
    }
    BTEspMgr* mgr = BTEspMgr::getInstance();
    mgr->init();
    BTEspMgrIC::install(mgr);
    std::vector<double> dialog, bare;
    int wrong = 0;
    if (devStartWIFI() != 0)
        ++wrong;
    for (auto _ : state)
    {
        WIFISrchDlgC search;
        for (int i = 0; i < samples && wrong == 0; ++i)
        {
            dialog.push_back(microsOf([&] { search.search(WIFISrchDlgC::SEARCH_PAUSE_MS); }));
            wrong += search.getFound() == WIFISrchDlgC::CAPACITY ? 0 : 1;
            char list[WIFISrchDlgC::CAPACITY * WIFISrchDlgC::NAME_SIZE] = {};
            unsigned char count = WIFISrchDlgC::CAPACITY;
            bare.push_back(microsOf([&] { devSearchWIFI(list, count); }));
            wrong += count == WIFISrchDlgC::CAPACITY ? 0 : 1;
        }
    }
    mgr->stopWifi();
    BTEspMgrIC::install(nullptr);
    BTEspMgr::destroyInstance();
    sim.stop();
    plat::RadioModuleDriverC::instance().reset();
    plat::clearInstrumentRoot();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    if (wrong > 0 || dialog.empty())
    {
        state.SkipWithError("a search did not list the twenty networks");
        return;
    }
    const double dialogUs = benchsupport::median(dialog);
    const double bareUs = benchsupport::median(bare);
    state.counters["dialog_us"] = dialogUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? dialogUs / bareUs : 0.0;
    state.counters["dialog_over_pause_us"] = dialogUs - WIFISrchDlgC::SEARCH_PAUSE_MS * 1000.0 - bareUs;
}
BENCHMARK(BM_WifiSearchFromTheSoftkeyBesideTheBareCall)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
