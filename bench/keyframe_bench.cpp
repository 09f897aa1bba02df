// Key to frame: a key injected through the device services (AddEvent, as the
// window does) until the starter's loop hands the frame it caused to the
// display, the instrument running headless as the starter runs it. Beside it
// the fair reference: a full redraw of a whole dialog handed to the display
// (the display benchmarks' stage, the level dialog), which is what a key's
// frame costs at most; it runs in a child process of this program, since the
// stage's device doubles must not meet the running instrument's services.
// The child runs beside the key samples, between every 50 of them and once
// after the last, each run the median of its redraws. Reported: median and
// 99th percentile of the samples, the median of the children's full
// redraws, the ratio of the median to it, and one frame copy out of display memory (what
// the starter takes per frame). Goal: median under 1 ms, p99 under 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/support/DisplayBenchSupport.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "starter/StarterDlgC.h"
#include "starter/StarterFrameC.h"

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

// Right moves the main menu's focus: every key draws a frame.
constexpr int KEY_RIGHT_DEVICE = 54;
// F4 passes the level dialog of the start-up.
constexpr int KEY_F4_DEVICE = 17;
constexpr auto FRAME_LIMIT = std::chrono::seconds(10);

// The instrument as the starter runs it headless, brought up once for the
// program; its loop runs on a thread of its own.
class InstrumentB
{
public:
    static InstrumentB* get()
    {
        if (!s_instance)
            s_instance = new InstrumentB();
        return s_instance->m_ok ? s_instance : nullptr;
    }
    static void shutDown()
    {
        delete s_instance;
        s_instance = nullptr;
    }

    // Time from the key to the next frame handed to the display; false when
    // none came.
    bool keyToFrame(double& seconds)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const std::uint64_t before = m_frames;
        lock.unlock();
        const ClockT::time_point start = ClockT::now();
        CDunvInterface::GetInstance()->AddEvent(ADD_EVENT_KEY, KEY_RIGHT_DEVICE, 0, 0);
        lock.lock();
        if (!m_changed.wait_for(lock, FRAME_LIMIT, [&] { return m_frames > before; }))
            return false;
        seconds = std::chrono::duration<double>(m_lastFrame - start).count();
        return true;
    }

private:
    InstrumentB()
    {
        if (!std::getenv("ORLA_DEBUG"))
            plat::setDebugOutputEnabled(false);
        m_root = fs::temp_directory_path() / ("keyframe-bench-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fs::copy(ORLA_RESOURCE_DIR, m_root, fs::copy_options::recursive);
        for (const char* folder : {"Internal Memory/System", "Internal Memory/Debug", "Windows", "Application Data"})
            fs::create_directories(m_root / folder);
        std::ofstream(m_root / "script.txt") << "wait 600000\n";
        if (plat::setInstrumentRoot(m_root.string()) != plat::Rc::Ok)
            return;
        // What loading the shared library does; the static core links it only when asked.
        SystemMgrLauncherC::installIfEmpty();
        StarterOptionsC options;
        options.root = m_root.string();
        options.headless = true;
        options.scale = 1;
        options.script = (m_root / "script.txt").string();
        m_dialog = std::make_unique<StarterDlgC>(options);
        m_dialog->setFrameObserver([this] {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lastFrame = ClockT::now();
            ++m_frames;
            m_changed.notify_all();
        });
        m_loop = std::thread([this] { m_dialog->run(); });
        // The first frame, and a quiet moment after the start-up frames.
        std::unique_lock<std::mutex> lock(m_lock);
        m_ok = m_changed.wait_for(lock, FRAME_LIMIT, [&] { return m_frames > 0; });
        lock.unlock();
        // The start-up shows the level dialog, whose refresh draws frames of
        // its own: F4 passes it to the main menu.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CDunvInterface::GetInstance()->AddEvent(ADD_EVENT_KEY, KEY_F4_DEVICE, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    ~InstrumentB()
    {
        if (m_loop.joinable()) {
            m_dialog->requestQuit();
            m_loop.join();
        }
        m_dialog.reset();
        plat::clearInstrumentRoot();
        fs::remove_all(m_root);
    }

    static InstrumentB* s_instance;
    fs::path m_root;
    std::unique_ptr<StarterDlgC> m_dialog;
    std::thread m_loop;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::uint64_t m_frames = 0;
    ClockT::time_point m_lastFrame;
    bool m_ok = false;
};
InstrumentB* InstrumentB::s_instance = nullptr;

double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    std::size_t at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

// One copy of the frame out of display memory, as the starter takes it.
double frameCopySeconds(int copies)
{
    std::vector<char> frame(StarterFrameC::FRAME_BYTES);
    std::vector<double> samples;
    for (int i = 0; i < copies; ++i) {
        const ClockT::time_point start = ClockT::now();
        CDunvInterface::GetInstance()->GetDisplayMemory(frame.data(), StarterFrameC::FRAME_BYTES);
        benchmark::DoNotOptimize(frame.data());
        samples.push_back(std::chrono::duration<double>(ClockT::now() - start).count());
    }
    return percentile(samples, 0.5);
}

// Set in the child that measures the full redraw: where it writes the figure.
constexpr const char* REDRAW_OUT_VARIABLE = "ORLA_KEYFRAME_REDRAW_OUT";

// The child's one benchmark: the median full redraw, written to the file
// named.
void BM_FullRedrawOfADialog(benchmark::State& state)
{
    displaybench::DialogStageC stage(state);
    if (!stage.ready())
        return;
    const int count = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 200;
    double us = 0.0;
    for (auto _ : state)
    {
        std::vector<double> redraws;
        for (int i = 0; i < count; ++i)
            redraws.push_back(stage.fullRedrawMicros(1));
        us = percentile(redraws, 0.5);
    }
    std::ofstream(std::getenv(REDRAW_OUT_VARIABLE)) << us << "\n";
    state.counters["full_redraw_us"] = us;
}

// Microseconds of one full redraw, measured by a child run of this program;
// 0 when it failed.
double fullRedrawMicrosInChild()
{
    const fs::path out = fs::temp_directory_path() / ("keyframe-redraw-" + std::to_string(::getpid()));
    const std::string command = std::string(REDRAW_OUT_VARIABLE) + "='" + out.string() + "' '" +
                                fs::canonical("/proc/self/exe").string() +
                                "' --benchmark_filter='^BM_FullRedrawOfADialog' >/dev/null 2>&1";
    double us = 0.0;
    if (std::system(command.c_str()) == 0)
        std::ifstream(out) >> us;
    std::error_code ec;
    fs::remove(out, ec);
    return us;
}

void BM_KeyToFrame(benchmark::State& state)
{
    InstrumentB* instrument = InstrumentB::get();
    if (!instrument) {
        state.SkipWithError("the instrument did not show a first frame");
        return;
    }
    std::vector<double> samples;
    // The reference's runs, beside the samples (manual time leaves them out).
    std::vector<double> redraws;
    auto redrawRun = [&] {
        const double us = fullRedrawMicrosInChild();
        if (us > 0.0)
            redraws.push_back(us);
    };
    for (auto _ : state) {
        if (samples.size() % 50 == 0)
            redrawRun();
        double seconds = 0;
        if (!instrument->keyToFrame(seconds)) {
            state.SkipWithError("a key brought no frame");
            return;
        }
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double median = percentile(samples, 0.5);
    const double copy = frameCopySeconds(200);
    redrawRun();
    const double redrawUs = percentile(redraws, 0.5);
    if (redrawUs <= 0.0) {
        state.SkipWithError("the full redraw could not be measured");
        return;
    }
    state.counters["median_us"] = median * 1e6;
    state.counters["p99_us"] = percentile(samples, 0.99) * 1e6;
    state.counters["full_redraw_us"] = redrawUs;
    state.counters["ratio"] = median * 1e6 / redrawUs;
    state.counters["copy_us"] = copy * 1e6;
}
BENCHMARK(BM_KeyToFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state)
{
    if (!InstrumentB::get()) {
        state.SkipWithError("the instrument did not show a first frame");
        return;
    }
    std::vector<char> frame(StarterFrameC::FRAME_BYTES);
    for (auto _ : state) {
        CDunvInterface::GetInstance()->GetDisplayMemory(frame.data(), StarterFrameC::FRAME_BYTES);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);
} // namespace

// The instrument is brought up once and closed in order after the runs.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Only the child measuring the full redraw has it; it never brings the
    // instrument up.
    if (std::getenv(REDRAW_OUT_VARIABLE) != nullptr)
        benchmark::RegisterBenchmark("BM_FullRedrawOfADialog", BM_FullRedrawOfADialog)
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    InstrumentB::shutDown();
    benchmark::Shutdown();
    return 0;
}
