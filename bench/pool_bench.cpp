// Status and system-value reads and writes, and a full backup of both pools.
// The backup is set beside its raw reference, plain writes of as many bytes
// to two files, each flushed to storage, in the same run ("ratio"); the reads
// and writes of single values have none (they are lookups in memory).
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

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

std::uintmax_t fileBytes(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// A file written whole and flushed to storage, as plainly as it goes.
void plainWrite(const std::string& path, const char* bytes, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    ::fsync(fd);
    ::close(fd);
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
    const std::string root = pools().root;
    short i = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        ++i;
        CPLMgr::getInstance()->setStatus(301, short(i & 1023));
        SPLMgrC::getInstance()->setSysValue(1211, i, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        CPLMgr::getInstance()->saveToFile();
        SPLMgrC::getInstance()->saveToFile();
    }
    const double backupUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    // The raw reference: the two user files' bytes written plainly, as often.
    const std::string system = root + "/Internal Memory/System/";
    const std::uintmax_t sizes[2] = {fileBytes(system + "CPLUSER1.conf"), fileBytes(system + "SPLUSER1.conf")};
    const std::vector<char> bytes(std::max(sizes[0], sizes[1]), 'x');
    const auto plainStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n)
        for (int f = 0; f < 2; ++f)
            plainWrite(root + "/plain" + std::to_string(f), bytes.data(), sizes[f]);
    const double plainUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - plainStart).count() /
        double(state.iterations());
    state.counters["backup_us"] = backupUs;
    state.counters["plain_write_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? backupUs / plainUs : 0.0;
}
BENCHMARK(BM_FullBackup)->Unit(benchmark::kMicrosecond);
} // namespace
