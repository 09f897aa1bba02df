// "AT" to its "OK" through the ESP32 module's engine beside a plain echo of
// the same line on a pseudo-terminal, in one run. The engine's request is
// the whole path a module request takes: the request lock, the update
// thread's pass that builds and writes the command (text and CR LF as two
// writes), the simulated module's answer on the module's pseudo-terminal,
// the channel's read (its 5 ms read time-out), the receive ring, the next
// pass that sorts the lines and ends the request, and the caller woken.
// The two medians stand side by side, with no ratio: the echo waits for no
// read time-out and does none of the engine's work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/SerialBenchSupport.h"
#include "devices/wireless/BTEspMgr.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"
#include "platform/RadioModuleDriverC.h"
#include "sim/SimEsp32C.h"

namespace
{
using Clock = std::chrono::steady_clock;

void BM_AtRequestBesidePlainEcho(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    // A root for the port map only: the module needs no pools.
    namespace fs = std::filesystem;
    std::string base = (fs::temp_directory_path() / "orla-esp-bench-XXXXXX").string();
    std::error_code made;
    if (::mkdtemp(base.data()) == nullptr || plat::setInstrumentRoot(base) != plat::Rc::Ok ||
        !fs::create_directories(base + "/Windows", made))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    plat::PseudoTerminalC pty;
    pty.open();
    plat::setPort(u"COM5:", pty.devicePath());
    SimSceneC scene;
    SimEsp32C module(pty, scene);
    module.start();
    plat::RadioModuleDriverC& radio = plat::RadioModuleDriverC::instance();
    radio.setObserver([&module](plat::RadioModuleDriverC::ModuleT m, bool on) {
        if (m == plat::RadioModuleDriverC::MODULE_ESP32)
            module.setPowered(on);
    });
    BTEspMgr* mgr = BTEspMgr::getInstance();
    mgr->startUpdateThread();
    EspRequestT* request = mgr->ownRequest();
    if (mgr->openModule(request, 115200, nullptr) != 0)
    {
        state.SkipWithError("the simulated module did not open");
    }
    else
    {
        const int samples = brief ? 20 : 500;
        std::vector<double> engine;
        std::vector<double> echo;
        int failed = 0;
        for (auto _ : state)
        {
            echo = benchsupport::ptyEchoRoundTrips("AT\r\n", samples);
            engine.clear();
            for (int i = 0; i < samples; ++i)
            {
                const auto start = Clock::now();
                if (mgr->atTest(request, 1) != 0)
                    ++failed;
                engine.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
        }
        if (failed > 0)
            state.SkipWithError("a request failed");
        const double engineUs = benchsupport::median(engine);
        const double echoUs = benchsupport::median(echo);
        state.counters["engine_us"] = engineUs;
        state.counters["engine_p95_us"] = benchsupport::percentile(engine, 0.95);
        state.counters["echo_us"] = echoUs;
    }
    mgr->closeModule();
    BTEspMgr::destroyInstance();
    radio.setObserver(nullptr);
    module.stop();
    plat::removePort(u"COM5:");
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_AtRequestBesidePlainEcho)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
