// The language upload's path for one package, beside its raw reference in
// the same run ("ratio"): a 2 MiB language package in the stick's upload
// folder copied whole into internal memory, checked by the loaders (both
// CRCs) and written as the installed ".lay" by the layout loader, the
// temporary file deleted; beside a plain copy of the same package file.
#include "app/settings/FWUUploadDlgC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/upload/LanguageEntryT.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/Loader/LDR/LoaderManagerC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using UploadClock = std::chrono::steady_clock;
constexpr std::size_t LAYOUT_BODY = 2 * 1024 * 1024;

double elapsedUs(UploadClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(UploadClock::now() - start).count();
}

// Upload and copy are timed separately within each iteration and summed, so both see the same
// conditions; the framework's own time covers the two together.
void BM_LanguagePackageUploadBesidePlainCopy(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("orla-upload-bench", base))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    fs::create_directories(base + "/Hard Disk/System");
    // The built English layout, repeated to 2 MiB: the loader does not read
    // what it writes.
    std::string body;
    {
        std::ifstream in(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay",
                         std::ios::binary);
        // An unreadable layout gives an empty string, which the loop below has to test for, since
        // appending nothing would never reach the size.
        const std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!layout.empty() && body.size() < LAYOUT_BODY)
            body += layout;
        // The last repeat usually overshoots, so the body is cut to exactly 2097152 bytes: a
        // layout of 600000 bytes is appended four times to 2400000 and then trimmed. The check
        // after the loop relies on this exact size.
        body.resize(LAYOUT_BODY, '\0');
    }
    const std::string bodyPath = base + "/layout.bin";
    // The temporary stream closes at the end of the statement, so the whole body is on disk before
    // the tool reads it.
    std::ofstream(bodyPath, std::ios::binary) << body;
    // The single quotes keep paths with spaces, such as "Hard Disk", together as one shell
    // argument. The name Bench in the object text returns in the installed file's name,
    // Korvex_Bench.lay, so the two must change together.
    const std::string command = "'" ORLA_BINARY_DIR "/fwtool' build -o '" + base +
                                "/Hard Disk/System/bench.fw' --object '716,Bench,1.0.0.0,1.1.2026," + bodyPath +
                                "' >/dev/null";
    if (body.size() != LAYOUT_BODY || std::system(command.c_str()) != 0)
    {
        state.SkipWithError("no package");
        return;
    }
    SystemUtilityIC::install(SystemUtilityC::getInstance());
    FSMgrIC::install(FSMgrC::getInstance());
    LoaderManagerC::getInstance(true);

    LanguageEntryT entry;
    const std::u16string path = u"\\Hard Disk\\System\\bench.fw";
    std::copy(path.begin(), path.end(), entry.path);
    entry.selected = 1;
    FWUploadApplC application;
    // The braces copy the entry, so its path and its selected mark have to be set before this
    // line.
    FWUUploadDlgC upload(application, FWUUploadDlgC::RUN_LANGUAGES, {entry});

    double uploadUs = 0.0, copyUs = 0.0;
    for (auto _ : state)
    {
        // The package stays in place, so every iteration uploads the same file, from the second on
        // over an already installed layout.
        auto start = UploadClock::now();
        if (upload.uploadSelected() != FWUUploadDlgC::RESULT_ALL_DONE)
        {
            state.SkipWithError("the upload failed");
            break;
        }
        uploadUs += elapsedUs(start);
        start = UploadClock::now();
        if (plat::copyFile(path, u"\\Internal Memory\\copy.fw", false) != plat::Rc::Ok)
        {
            state.SkipWithError("the copy failed");
            break;
        }
        copyUs += elapsedUs(start);
        // Deleted outside the timing, so each copy creates its target afresh.
        plat::deleteFile(u"\\Internal Memory\\copy.fw");
    }
    // Has to be read before the root is removed below. The size shows that the whole body arrived.
    const bool installed = fs::file_size(base + "/Internal Memory/System/Korvex_Bench.lay") == LAYOUT_BODY;
    FSMgrIC::install(nullptr);
    SystemUtilityIC::install(nullptr);
    plat::clearInstrumentRoot();
    std::error_code ignored;
    fs::remove_all(base, ignored);
    if (!installed)
        state.SkipWithError("the layout was not installed");
    // Turns the sums into means in milliseconds: 50000 microseconds over 5 iterations give 10 ms.
    // The ratio needs no division by n, as it would cancel out.
    const double n = double(state.iterations());
    state.counters["upload_ms"] = uploadUs / n / 1000.0;
    state.counters["copy_ms"] = copyUs / n / 1000.0;
    state.counters["ratio"] = copyUs > 0.0 ? uploadUs / copyUs : 0.0;
}
BENCHMARK(BM_LanguagePackageUploadBesidePlainCopy)->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
