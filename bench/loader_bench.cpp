// Loader files and the flash disk, each beside its raw reference in the same
// run ("ratio"): the CRC check of a 32 MiB package (header and body CRC-16,
// 1 MiB reads) beside a plain sequential read of the same file, and a 512 KiB
// block write with read-back on the flash-disk file beside a plain write,
// flush and read-back of the same bytes there.
#include "devices/Loader/LDR/FileLoadC.h"
#include "devices/SystemUtility/FlashDiskC.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
constexpr size_t PACKAGE_BODY = 32u * 1024 * 1024;
// Taken from FlashDiskC, so that the buffers and the plain write below follow the size the flash
// disk works with.
constexpr uint32_t DISK_BLOCK = FlashDiskC::DISK_BLOCK;

// A throw-away root with a 32 MiB package made by fwtool.
struct LoaderRootT
{
    // Declared before ok and the constructor's work; the benchmarks must look at ok before they
    // use the folder.
    std::string root;
    bool ok = false;
    LoaderRootT()
    {
        plat::setDebugOutputEnabled(false);
        // The random suffix keeps the folders of separate runs apart.
        root = (fs::temp_directory_path() / ("loader_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory");
        fs::create_directories(root + "/Windows");
        std::string body(PACKAGE_BODY, '\0');
        // Fills the body with a repeatable, varied pattern: the product is shifted down by 24 bits
        // and the cast keeps the low 8 of what remains. Index 0 gives 0x00, 1 gives 0x9E and 2
        // gives 0x3C.
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = char((i * 2654435761u) >> 24);
        // The temporary stream closes at the end of this statement, so the body is completely
        // written before fwtool reads it.
        std::ofstream(root + "/body.bin", std::ios::binary) << body;
        // The single quotes keep the shell from splitting the path at the space in "Internal
        // Memory".
        const std::string command = "'" ORLA_BINARY_DIR "/fwtool' build -o '" + root +
                                    "/Internal Memory/big.fw' --object '700,EDM,1.0.0.0,1.1.2026," + root + "/body.bin'";
        // The root is set only if fwtool ended with 0; either failure leaves ok false.
        ok = std::system(command.c_str()) == 0 && plat::setInstrumentRoot(root) == plat::Rc::Ok;
    }
    ~LoaderRootT()
    {
        plat::clearInstrumentRoot();
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

LoaderRootT& loaderRoot()
{
    // Built at the first call and shared by both benchmarks, so the package is made once. A failed
    // set-up is not tried again, and the folder goes when the program ends.
    static LoaderRootT s_root;
    return s_root;
}

// The clock is read inside this call, so it must come directly after the measured loop, before any
// further set-up.
double elapsedUs(std::chrono::steady_clock::time_point start, benchmark::IterationCount n)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / double(n);
}

void BM_CheckCrcBesideAPlainRead(benchmark::State& state)
{
    if (!loaderRoot().ok)
    {
        state.SkipWithError("no package: fwtool failed");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // A new loader for each pass, so opening the source is part of the measured time. Both
        // calls return 0 on success, and the check is not tried when the source fails.
        LDR::FileLoadC load;
        if (load.setSource("\\Internal Memory\\big.fw") != 0 || load.checkCrc() != 0)
        {
            state.SkipWithError("the package did not check");
            return;
        }
    }
    const double checkUs = elapsedUs(start, state.iterations());
    // Allocated before the clock starts, so the plain figure holds only opening and reading.
    std::vector<uint8_t> buffer(1024 * 1024);
    const auto plainStart = std::chrono::steady_clock::now();
    size_t total = 0;
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n)
    {
        plat::FileC file;
        file.open(u"\\Internal Memory\\big.fw", plat::FileAccessT::Read, plat::FileCreateT::OpenExisting);
        size_t got = 0;
        // Ends on a failed read or on one that succeeds with 0 bytes, the end of the file. Only
        // bytes really read are added to total.
        while (file.read(buffer.data(), buffer.size(), got) == plat::Rc::Ok && got > 0)
            total += got;
    }
    const double plainUs = elapsedUs(plainStart, state.iterations());
    benchmark::DoNotOptimize(total);
    state.counters["check_ms"] = checkUs / 1000.0;
    state.counters["plain_read_ms"] = plainUs / 1000.0;
    state.counters["ratio"] = plainUs > 0.0 ? checkUs / plainUs : 0.0;
}
BENCHMARK(BM_CheckCrcBesideAPlainRead)->Unit(benchmark::kMillisecond);

void BM_BlockWriteWithReadBackBesideAPlainOne(benchmark::State& state)
{
    if (!loaderRoot().ok)
    {
        state.SkipWithError("no root");
        return;
    }
    FlashDiskC flash;
    std::vector<uint8_t> data(DISK_BLOCK);
    // The low byte of i * 7: index 36 gives 252, and index 37 gives 259, stored as 3. All 256
    // values occur before the pattern repeats.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    uint32_t skipped = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // The offset is 2 MiB; the plain write below uses the same one, so both work on the same
        // range of the disk file.
        if (flash.writeBlockWithReadBack(data.data(), DISK_BLOCK, 0x200000, skipped) != 0)
        {
            state.SkipWithError("the block write failed");
            return;
        }
    }
    const double blockUs = elapsedUs(start, state.iterations());
    std::vector<uint8_t> back(DISK_BLOCK);
    const auto plainStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n)
    {
        plat::FileC file;
        size_t got = 0;
        file.open(u"\\Windows\\flashdisk.bin", plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenAlways);
        file.seek(0x200000, plat::FileSeekT::Begin);
        file.write(data.data(), data.size());
        // Flushed before the read-back, so the cost of flushing is in the plain figure too. The
        // write moved the file position, hence the second seek to the start of the block.
        file.flush(true);
        file.seek(0x200000, plat::FileSeekT::Begin);
        file.read(back.data(), back.size(), got);
    }
    const double plainUs = elapsedUs(plainStart, state.iterations());
    benchmark::DoNotOptimize(back.data());
    state.counters["block_us"] = blockUs;
    state.counters["plain_write_read_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? blockUs / plainUs : 0.0;
}
BENCHMARK(BM_BlockWriteWithReadBackBesideAPlainOne)->Unit(benchmark::kMicrosecond);
} // namespace
