// The angle path of the measurement manager: one main-board angle line
// (split, pools read, library call, results written, event posted) beside
// the bare library call (ordinal 1), timed in the same run right after the
// lines: "ratio" is the line's mean over the bare call's, the manager's share.
// A counting allocator shows the line path allocates nothing.
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "torvane/Torvane.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

namespace
{
std::atomic<long> g_allocations{0};
}

// Every allocation of the program passes here and is counted. The pair
// replaces the global allocator, so malloc and free belong together here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
// A throw-away instrument root with the default pool files of the build.
struct SetupT
{
    std::string root;
    SetupT()
    {
        namespace fs = std::filesystem;
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("tmc_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Windows");
        fs::create_directories(root + "/Internal Memory/System");
        const char* env = std::getenv("ORLA_RESOURCE_DIR");
        // The build's resources tree (the environment's ORLA_RESOURCE_DIR overrides).
        std::string res = (env != nullptr ? fs::path(env) : fs::path(ORLA_RESOURCE_DIR)).string() + "/Windows/";
        for (const char* n : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
            fs::copy_file(res + n, root + "/Windows/" + n, fs::copy_options::overwrite_existing);
        plat::setInstrumentRoot(root);
        CPLMgr::getInstance()->init();
        SPLMgrC::getInstance()->init();
        EventMgrC::getInstance();
        TMCMgrC::getInstance()->init();
        // Warm up: the first line makes what is made once.
        TMCMgrC::getInstance()->parseAngleLine("$AT:1.0,1.2,0.0001,0.0002,0,0,0,0\r\n");
    }
    ~SetupT()
    {
        TMCMgrC::destroyInstance();
        SPLMgrC::destroyInstance();
        CPLMgr::destroyInstance();
        std::filesystem::remove_all(root);
    }
};

SetupT& setup()
{
    static SetupT s_setup;
    return s_setup;
}

// The bare library call of the angle computation, as the manager makes it.
struct BareAngleCallT
{
    TorvaneAngleProcT proc = reinterpret_cast<TorvaneAngleProcT>(TorvaneGetProc(TORVANE_ORD_ANGLE_COMPUTATION));
    TmcCalcInputT in{};
    TmcCalcOutputT out{};
    BareAngleCallT()
    {
        in.hzReading = 1.0;
        in.vReading = 1.2;
        in.lineFields[0] = 0.0001;
        in.lineFields[1] = 0.0002;
        in.compensatorMode = 1;
        in.refraction = 0.13;
    }
    void call()
    {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(proc(&in, &out, 1));
        benchmark::DoNotOptimize(out);
    }
};

// Mean nanoseconds of one bare call, over calls.
double bareCallNs(int calls)
{
    BareAngleCallT bare;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        bare.call();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_ParseAngleLine(benchmark::State& state)
{
    setup();
    TMCMgrC* tmc = TMCMgrC::getInstance();
    const char* lines[2] = {"$AT:1.0000,1.2000,0.00010,0.00020,0,0,0,0\r\n",
                            "$AT:1.0001,1.2001,0.00011,0.00021,0,0,0,0\r\n"};
    size_t i = 0;
    const long before = g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tmc->parseAngleLine(lines[i++ & 1]));
    }
    const double lineNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    const long allocations = g_allocations.load() - before;
    // The reference in the same run: the bare call, as often.
    const double bareNs = bareCallNs(int(std::min<int64_t>(state.iterations(), 1000000)));
    state.counters["line_ns"] = lineNs;
    state.counters["bare_call_ns"] = bareNs;
    state.counters["ratio"] = bareNs > 0.0 ? lineNs / bareNs : 0.0;
    state.counters["allocs_per_line"] = double(allocations) / double(state.iterations());
    if (allocations != 0)
        state.SkipWithError("the angle line path allocated");
}
BENCHMARK(BM_ParseAngleLine);

void BM_Ordinal1AngleComputation(benchmark::State& state)
{
    BareAngleCallT bare;
    for (auto _ : state)
        bare.call();
}
BENCHMARK(BM_Ordinal1AngleComputation);
} // namespace
