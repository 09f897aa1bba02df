// Start-up of the device services: Init + Start until the library is ready,
// in the running process and as a whole fresh process. Later issues watch
// these figures as they add managers to the order.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;

// A fresh instrument root laid out from the build's resources tree.
std::string makeRoot()
{
    fs::path resources = ORLA_RESOURCE_DIR;
    if (const char* dir = std::getenv("ORLA_RESOURCE_DIR"))
        resources = dir;
    fs::path root = fs::temp_directory_path() / ("orla-lifecycle-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(root);
    fs::create_directories(root);
    if (fs::exists(resources))
        fs::copy(resources, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return root.string();
}

bool bringUp()
{
    // What loading the shared library does; the static core links it only when asked.
    SystemMgrLauncherC::installIfEmpty();
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    return dunv != nullptr && dunv->Init() && dunv->Start();
}

void bringDown()
{
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    dunv->Stop();
    dunv->Cleanup();
    CDunvInterface::DestroyInstance();
}

// Init + Start in this process, then Stop and DestroyInstance untimed.
void BM_InitStartInProcess(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string root = makeRoot();
    plat::setInstrumentRoot(root);
    for (auto _ : state)
    {
        if (!bringUp())
        {
            state.SkipWithError("Init or Start failed");
            break;
        }
        state.PauseTiming();
        bringDown();
        state.ResumeTiming();
    }
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}
BENCHMARK(BM_InitStartInProcess)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole process: launch, Init, Start, ready, exit.
void BM_InitStartWholeProcess(benchmark::State& state)
{
    std::string root = makeRoot();
    std::string command = "ORLA_LIFECYCLE_CHILD=1 ORLA_ROOT='" + root + "' '" +
                          fs::canonical("/proc/self/exe").string() + "' >/dev/null 2>&1";
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(command.c_str());
        auto end = std::chrono::steady_clock::now();
        if (rc != 0)
        {
            state.SkipWithError("the child did not come up");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    fs::remove_all(root);
}
BENCHMARK(BM_InitStartWholeProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The child of the whole-process run: up, then out with 0 when ready.
struct ChildRunnerT
{
    ChildRunnerT()
    {
        if (std::getenv("ORLA_LIFECYCLE_CHILD") == nullptr)
            return;
        plat::setDebugOutputEnabled(false);
        std::_Exit(bringUp() ? 0 : 1);
    }
} g_child;
} // namespace
