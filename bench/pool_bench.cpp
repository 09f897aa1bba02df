// Status and system-value reads and writes, and a full backup of both pools.
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <filesystem>
#include <string>

namespace
{
// A throw-away instrument root with the default pool files of the build.
struct PoolsT
{
    std::string root;
    PoolsT()
    {
        namespace fs = std::filesystem;
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("pool_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Windows");
        fs::create_directories(root + "/Internal Memory/System");
        // The build's resources tree (the environment's ORLA_RESOURCE_DIR overrides).
        const char* env = std::getenv("ORLA_RESOURCE_DIR");
        std::string res = (env != nullptr ? fs::path(env)
                                           : fs::path(ORLA_RESOURCE_DIR))
                              .string() +
                          "/Windows/";
        for (const char* n : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
            fs::copy_file(res + n, root + "/Windows/" + n, fs::copy_options::overwrite_existing);
        plat::setInstrumentRoot(root);
        CPLMgr::getInstance()->init();
        SPLMgrC::getInstance()->init();
    }
    ~PoolsT()
    {
        CPLMgr::destroyInstance();
        SPLMgrC::destroyInstance();
        std::filesystem::remove_all(root);
    }
};

PoolsT& pools()
{
    static PoolsT s_pools;
    return s_pools;
}

void BM_StatusRead(benchmark::State& state)
{
    pools();
    short v = 0;
    for (auto _ : state)
    {
        CPLMgr::getInstance()->getStatus(300, v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_StatusRead);

void BM_StatusWrite(benchmark::State& state)
{
    pools();
    short i = 0;
    for (auto _ : state)
        CPLMgr::getInstance()->setStatus(300, short(i++ & 1023));
}
BENCHMARK(BM_StatusWrite);

void BM_SysValueRead(benchmark::State& state)
{
    pools();
    double d = 0, s = 0;
    for (auto _ : state)
    {
        SPLMgrC::getInstance()->getSysValue(1210, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SysValueRead);

void BM_SysValueWrite(benchmark::State& state)
{
    pools();
    double v = 0;
    for (auto _ : state)
        SPLMgrC::getInstance()->setSysValue(1210, v += 1.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
}
BENCHMARK(BM_SysValueWrite);

void BM_SysTextWrite(benchmark::State& state)
{
    pools();
    for (auto _ : state)
        SPLMgrC::getInstance()->setSysAscii(913, "JOB-0001", SPLMgrIC::CALLER_INSIDE);
}
BENCHMARK(BM_SysTextWrite);

// One backup of both pools after a change in each: two user-file writes with
// CRC and flush to storage.
void BM_FullBackup(benchmark::State& state)
{
    pools();
    short i = 0;
    for (auto _ : state)
    {
        ++i;
        CPLMgr::getInstance()->setStatus(301, short(i & 1023));
        SPLMgrC::getInstance()->setSysValue(1211, i, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        CPLMgr::getInstance()->saveToFile();
        SPLMgrC::getInstance()->saveToFile();
    }
}
BENCHMARK(BM_FullBackup)->Unit(benchmark::kMicrosecond);
} // namespace
