// Loading and attaching the English language file, and looking texts up by id.
// The scan, load and attach is set beside its raw reference, a plain read of
// the same file into memory, in the same run ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/UiResourcesC.h"
#include "app/framework/UiServices.h"
#include "platform/InstrumentRoot.h"

namespace fs = std::filesystem;

namespace {
// The language file the build laid out.
fs::path builtLanguage()
{
    return fs::path(ORLA_RESOURCE_DIR) / "Internal Memory" /
           "System" / "Korvex_English.lay";
}

std::vector<std::uint8_t> englishImage()
{
    // Reads the raw bytes through stream-buffer iterators, which skip no white space. If the file
    // cannot be opened, the iterators are equal at once and the result is an empty vector.
    std::ifstream in(builtLanguage(), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An instrument root holding Korvex_English.lay in its language folder.
struct RootT
{
    RootT()
    {
        // The folder name is fixed, so whatever an earlier run left there has to go first;
        // copy_file below throws if its target already exists.
        dir = fs::temp_directory_path() / "language-bench-root";
        fs::remove_all(dir);
        fs::create_directories(dir / "Internal Memory" / "System");
        fs::copy_file(builtLanguage(), dir / "Internal Memory" / "System" / "Korvex_English.lay");
        ok = plat::setInstrumentRoot(dir.string()) == plat::Rc::Ok;
    }
    ~RootT()
    {
        // The root is cleared before the folder is deleted, so the platform layer does not keep
        // pointing at a folder that is gone.
        plat::clearInstrumentRoot();
        fs::remove_all(dir);
    }
    fs::path dir;
    bool ok = false;
};
} // namespace

static void BM_ScanLoadAndAttachEnglish(benchmark::State& state)
{
    // Declared first and so destroyed last: the folder is still there while the singletons are
    // shut down at the end of the function.
    RootT root;
    if (!root.ok) {
        state.SkipWithError("no instrument root");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Dropping the manager makes getInstance build a new one, so no pass profits from what an
        // earlier pass loaded.
        LanguageManagerC::destroyInstance();
        const bool loaded = LanguageManagerC::getInstance()->loadSelectedLanguage();
        benchmark::DoNotOptimize(loaded);
        if (!loaded) {
            state.SkipWithError("Korvex_English.lay did not load");
            break;
        }
    }
    // Mean microseconds per pass: 5000 us over 100 passes gives 50. The lower bound of 1 keeps the
    // divisor from being zero.
    const double loadUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // The raw reference: the same file read whole, as often.
    const fs::path file = root.dir / "Internal Memory" / "System" / "Korvex_English.lay";
    const auto plainStart = std::chrono::steady_clock::now();
    // Runs after the state loop, so the library's own time leaves it out, and as many times as
    // that loop, so both means rest on the same number of passes.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator are needed; without them the line would
        // declare a function named bytes.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    const double plainUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - plainStart).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["load_us"] = loadUs;
    state.counters["plain_read_us"] = plainUs;
    // A load of 120 us beside a read of 40 us gives 3; 0 means the read had no measurable time.
    state.counters["ratio"] = plainUs > 0.0 ? loadUs / plainUs : 0.0;
    LanguageManagerC::destroyInstance();
    shutdownUiSingletons();
}
BENCHMARK(BM_ScanLoadAndAttachEnglish);

// Keeps one manager for the whole run, created before the timing, so this is the cost of loading
// again, without the destroying and rebuilding timed above.
static void BM_LoadSelectedLanguage(benchmark::State& state)
{
    RootT root;
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->loadSelectedLanguage());
    LanguageManagerC::destroyInstance();
    shutdownUiSingletons();
}
BENCHMARK(BM_LoadSelectedLanguage);

static void BM_AttachImage(benchmark::State& state)
{
    // The image is declared before resources and so outlives it; attach gets a bare pointer into
    // this vector.
    std::vector<std::uint8_t> image = englishImage();
    UiResourcesC resources;
    for (auto _ : state) {
        resources.attach(image.data(), static_cast<std::uint32_t>(image.size()));
        benchmark::DoNotOptimize(resources.isValid());
    }
}
BENCHMARK(BM_AttachImage);

static void BM_TextLookupById(benchmark::State& state)
{
    std::vector<std::uint8_t> image = englishImage();
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    // The 8 in the index below must match the number of ids here. Index 8 wraps round to the first
    // id, so the lookups cycle through the list.
    const TEXT_ID ids[] = {1000, 1001, 1005, 1102, 1111, 1124, 1007, 4711};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiResourcesC::getInstance()->getText(ids[i++ % 8]));
    }
    // Shut down while image still exists, since the resources were loaded from its memory.
    shutdownUiSingletons();
}
BENCHMARK(BM_TextLookupById);

static void BM_LoadTextById(benchmark::State& state)
{
    std::vector<std::uint8_t> image = englishImage();
    loadUiResources(image.data(), static_cast<std::uint32_t>(image.size()));
    // The same ids in the same order as in BM_TextLookupById, so the two figures can be set side
    // by side.
    const TEXT_ID ids[] = {1000, 1001, 1005, 1102, 1111, 1124, 1007, 4711};
    std::size_t i = 0;
    // One string object serves every pass, so its construction is not timed and each load goes
    // over the text before it.
    FixStringT text;
    for (auto _ : state) {
        text.loadText(ids[i++ % 8]);
        benchmark::DoNotOptimize(text);
    }
    shutdownUiSingletons();
}
BENCHMARK(BM_LoadTextById);
