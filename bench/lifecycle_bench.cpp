// Start-up of the device services alone: Init + Start until the library is
// ready, in the running process and as a whole fresh process of this
// program (neither starts the starter, the simulator or the application).
// Later issues watch these figures as they add managers to the order.
//
// The real instrument, as a process of the real starter binary (the
// supervisor and its instrument process, the simulator, both libraries,
// headless with ORLA_STARTER_TRACE=1 and a script that takes a screenshot at
// scale 1 and ends):
// - BM_StarterProcessColdStartToFirstFrame_Restart: from the launch to the
//   first frame on the screen (the "starter: first frame" trace line: the
//   first frame the application flushed, copied and shown by the starter),
//   on a root that ran before and was switched off in order (goal: median
//   under 30 ms). The screenshot the script then takes is the proof that the
//   frame was whole; its PNG encode follows the frame and is not the
//   start's, so it is timed apart ("to_screenshot_ms": launch to the
//   "starter: screenshot" line, the figure's earlier end);
// - BM_StarterProcessColdStartToFirstFrame_FreshRoot: the same on a root
//   just laid out from the resources (goal: under 45 ms);
// - BM_StarterProcessStartFirstFrameQuitExit: from the launch to the end of
//   the process, which quits after that frame (goal: under 100 ms).
// Their reference is the bare process of the instrument program: launched
// with --version, it loads the program and both libraries and ends (a
// starter without an instrument program beside it, from before the two were
// split, is its own reference), run once beside each start (before it in
// every other one); "ratio" is the starts' median over the bare processes'
// median. The medians are in "median_ms" and "bare_process_ms".
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

extern char** environ;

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

// ---- the real starter ------------------------------------------------------------------------

using ClockT = std::chrono::steady_clock;
// This build's starter; ORLA_BENCH_STARTER names another one (an earlier
// build's, to compare).
const std::string STARTER = std::getenv("ORLA_BENCH_STARTER") != nullptr ? std::getenv("ORLA_BENCH_STARTER")
                                                                            : std::string(ORLA_BINARY_DIR) + "/Orla_Starter";
// A timed figure's runs: enough for a median, one in the brief CTest run.
const int STARTER_RUNS = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 21;
constexpr const char* FIRST_FRAME_LINE = "starter: first frame";
constexpr const char* SCREENSHOT_LINE = "starter: screenshot";

struct StarterRunT
{
    bool ok = false;
    double firstFrameMs = 0.0;
    double screenshotMs = 0.0;
    double exitMs = 0.0;
};

// Launches the starter with args, its standard output read through a pipe
// (standard error dropped): the time to the first frame line and to the
// screenshot line (both required when waitForFrame) and to the end of the
// process, which must end with 0.
StarterRunT runStarter(const std::vector<std::string>& args, bool waitForFrame, const std::string& program = STARTER)
{
    StarterRunT run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const ClockT::time_point start = ClockT::now();
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0)
    {
        ::close(out[0]);
        return run;
    }
    std::string text;
    bool sawFrame = !waitForFrame;
    bool sawScreenshot = !waitForFrame;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
        if (!sawFrame && text.find(FIRST_FRAME_LINE) != std::string::npos)
        {
            run.firstFrameMs = std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
            sawFrame = true;
        }
        if (!sawScreenshot && text.find(SCREENSHOT_LINE) != std::string::npos)
        {
            run.screenshotMs = std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
            sawScreenshot = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitMs = std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
    run.ok = sawFrame && sawScreenshot && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The reference: the instrument program launched and ended (--version);
// the milliseconds to its end, negative when it failed.
double bareProcessMs()
{
    const std::string instrument = (fs::path(STARTER).parent_path() / "Orla_Instrument").string();
    const std::string program = fs::exists(instrument) ? instrument : STARTER;
    const StarterRunT run = runStarter({"--version"}, false, program);
    return run.ok ? run.exitMs : -1.0;
}

// A root that ran before: laid out, started once, and its last run taken as
// switched off in order (without the record of an orderly end the start
// reports an abnormal shutdown first).
void forgetAbnormalShutdown(const std::string& root)
{
    std::error_code ec;
    fs::remove(fs::path(root) / "Internal Memory" / "Debug" / "SysInfo.sys", ec);
}

enum class StarterFigureT
{
    RESTART_TO_FIRST_FRAME,
    FRESH_ROOT_TO_FIRST_FRAME,
    START_FRAME_QUIT_EXIT,
};

void runStarterFigure(benchmark::State& state, StarterFigureT figure)
{
    if (!fs::exists(STARTER))
    {
        state.SkipWithError(("no starter at " + STARTER).c_str());
        return;
    }
    // The trace carries the frame line; only the started processes read it.
    ::setenv("ORLA_STARTER_TRACE", "1", 1);
    std::string root = makeRoot();
    const std::string script = root + "-first-frame.txt";
    std::ofstream(script) << "screenshot " << root << "-first-frame.png\n";
    const std::vector<std::string> args = {"--root", root, "--headless", "--scale", "1", "--script", script};
    // A restart's root has run once before.
    if (figure != StarterFigureT::FRESH_ROOT_TO_FIRST_FRAME && !runStarter(args, true).ok)
    {
        state.SkipWithError("the starter did not show a first frame");
        return;
    }
    std::vector<double> ms;
    std::vector<double> toScreenshot;
    // One bare process beside each start, before it in every other one.
    std::vector<double> bares;
    auto bareRun = [&] {
        const double bare = bareProcessMs();
        if (bare >= 0.0)
            bares.push_back(bare);
    };
    for (auto _ : state)
    {
        state.PauseTiming();
        if (figure == StarterFigureT::FRESH_ROOT_TO_FIRST_FRAME)
        {
            fs::remove_all(root);
            const std::string fresh = makeRoot();
            fs::rename(fresh, root);
        }
        else
        {
            forgetAbnormalShutdown(root);
        }
        const bool bareFirst = ms.size() % 2 == 0;
        if (bareFirst)
            bareRun();
        state.ResumeTiming();
        const StarterRunT run = runStarter(args, true);
        if (!run.ok)
        {
            state.SkipWithError("the starter did not show a first frame or did not end with 0");
            break;
        }
        const double figureMs = figure == StarterFigureT::START_FRAME_QUIT_EXIT ? run.exitMs : run.firstFrameMs;
        ms.push_back(figureMs);
        toScreenshot.push_back(run.screenshotMs);
        state.SetIterationTime(figureMs / 1000.0);
        if (!bareFirst)
            bareRun();
    }
    const double bare = medianOf(bares);
    state.counters["median_ms"] = medianOf(ms);
    state.counters["to_screenshot_ms"] = medianOf(toScreenshot);
    state.counters["bare_process_ms"] = bare;
    state.counters["ratio"] = bare > 0.0 ? medianOf(ms) / bare : 0.0;
    fs::remove_all(root);
    std::error_code ec;
    fs::remove(script, ec);
    fs::remove(root + "-first-frame.png", ec);
}

void BM_StarterProcessColdStartToFirstFrame_Restart(benchmark::State& state)
{
    runStarterFigure(state, StarterFigureT::RESTART_TO_FIRST_FRAME);
}
BENCHMARK(BM_StarterProcessColdStartToFirstFrame_Restart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(STARTER_RUNS);

void BM_StarterProcessColdStartToFirstFrame_FreshRoot(benchmark::State& state)
{
    runStarterFigure(state, StarterFigureT::FRESH_ROOT_TO_FIRST_FRAME);
}
BENCHMARK(BM_StarterProcessColdStartToFirstFrame_FreshRoot)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(STARTER_RUNS);

void BM_StarterProcessStartFirstFrameQuitExit(benchmark::State& state)
{
    runStarterFigure(state, StarterFigureT::START_FRAME_QUIT_EXIT);
}
BENCHMARK(BM_StarterProcessStartFirstFrameQuitExit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(STARTER_RUNS);

} // namespace
