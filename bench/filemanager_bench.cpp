// The file manager on a stick folder of 10,000 files, in one run: reading
// the folder into the list (the listing, the entries' texts and the sort)
// beside a plain listing of the same folder with sizes and times, sorted by
// name ("ratio_fill", goal within 3); and the page key with the page drawn
// and handed to the display at the first, the middle and the last page,
// medians of each ("ratio_middle" and "ratio_last" against the first, goal
// within 1.2: the page costs the same wherever it is).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/data/files/FileManagerApplC.h"
#include "app/data/files/FileManagerMainDlgC.h"
#include "app/data/files/FileListC.h"
#include "bench/support/DisplayBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
#include "platform/Text.h"

namespace
{
namespace fs = std::filesystem;
using BenchClock = std::chrono::steady_clock;
constexpr int FILES = 10000;

// Takes its own copy, so sorting leaves the caller's samples in the order they were measured. The
// middle element is used without averaging: 7 values give the fourth smallest, and 2 values (the
// brief run) give the larger. No samples give 0.0, which the ratios guard against.
double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the work exactly once on the monotonic clock, so a change of the system time cannot distort
// a sample.
template <class F>
double micros(F&& work)
{
    const auto start = BenchClock::now();
    work();
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

// A root of its own with the pictures and a stick folder of many files,
// the English layout and a colour display.
class FilesStageB
{
public:
    // A failure marks the state as skipped and leaves ready() false; a constructor cannot stop the
    // benchmark, so the caller has to ask ready() before using dc().
    explicit FilesStageB(benchmark::State& state, int files)
    {
        plat::setDebugOutputEnabled(false);
        m_image = displaybench::readEnglishLayout();
        // The random suffix keeps runs side by side out of each other's folders.
        m_root = (fs::temp_directory_path() / ("filemanager_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(m_root + "/Hard Disk/Big");
        fs::create_directories(m_root + "/Internal Memory");
        std::error_code ec;
        fs::copy(std::string(ORLA_RESOURCE_DIR) + "/Application Data", m_root + "/Application Data",
                 fs::copy_options::recursive, ec);
        // Creates the files out of name order, so the sort has real work. 7919 is prime and
        // divides neither 10000 nor 200, so every number from 0 to files - 1 comes up once: with
        // 10000 files the order starts 0, 7919, 5838. A file count that is a multiple of 7919
        // would repeat names and leave fewer files than the checks expect.
        for (int i = 0; i < files; ++i)
            std::ofstream(m_root + "/Hard Disk/Big/point" + std::to_string((i * 7919) % files) + ".gsi") << i;
        if (m_image.empty() || plat::setInstrumentRoot(m_root) != plat::Rc::Ok)
        {
            state.SkipWithError("no language file or root");
            return;
        }
        // From here on the destructor has something to undo; set before the installs so that it
        // undoes them all.
        m_rooted = true;
        SystemUtilityIC::install(&m_utility);
        FSMgrIC::install(FSMgrC::getInstance());
        setColourDisplayQuery(displaybench::colourDisplay);
        loadUiResources(m_image.data(), static_cast<std::uint32_t>(m_image.size()));
        m_dc = std::make_unique<QuillColorTessmarkDcC>();
        m_dc->open();
        m_dc->addFont(Ansi16x9FntC::getInstance());
        DisplayContextIC::install(m_dc.get());
        WidgetFactoryC::getInstance();
    }
    // Widgets and bitmaps go while the display context still exists, and the context is
    // uninstalled before it is destroyed, so the installed pointer never refers to a dead object.
    ~FilesStageB()
    {
        if (!m_rooted)
            return;
        WidgetFactoryC::destroyInstance();
        BitmapStoreC::destroyInstance();
        DisplayContextIC::install(nullptr);
        m_dc.reset();
        shutdownUiSingletons();
        setColourDisplayQuery(nullptr);
        plat::clearInstrumentRoot();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // Addresses of members are installed globally and the destructor removes the folder, so a
    // second copy would tear down what the first still uses.
    FilesStageB(const FilesStageB&) = delete;
    FilesStageB& operator=(const FilesStageB&) = delete;
    bool ready() const { return m_rooted; }
    QuillColorTessmarkDcC& dc() { return *m_dc; }

private:
    // Must stay declared before m_utility, whose initialiser takes a reference into it; members
    // are built in declaration order.
    doubles::AllDoublesC m_doubles;
    displaybench::UtilityB m_utility{m_doubles.log};
    std::vector<std::uint8_t> m_image;
    std::string m_root;
    bool m_rooted = false;
    std::unique_ptr<QuillColorTessmarkDcC> m_dc;
};

struct PlainEntryT
{
    std::u16string name;
    std::uint64_t size;
    std::int64_t time;
    bool folder;
};

void BM_FileListOfTenThousandFilesAndItsPages(benchmark::State& state)
{
    // Only the variable's presence counts; even an empty value selects the brief run.
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int files = brief ? 200 : FILES;
    const int rounds = brief ? 2 : 7;
    const int pages = brief ? 5 : 101;
    FilesStageB stage(state, files);
    if (!stage.ready())
        return;
    // The list is released and fetched anew, and its path set, before the application starts, so
    // that the start already works on the big folder.
    FileListC::release(FileListC::OWNER_FILE_MANAGER);
    FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER);
    list->setPath(u"\\Hard Disk\\Big");
    FileManagerApplC application;
    FileManagerApplC::setMode(0);
    if (!application.start())
    {
        state.SkipWithError("the file manager did not start");
        return;
    }
    // A missing dialog also leaves tree null, so the one test below covers both casts.
    auto* dialog = dynamic_cast<FileManagerMainDlgC*>(application.getTopDialog());
    auto* tree = dialog != nullptr ? dynamic_cast<DialogWdgC*>(dialog->getWidget()) : nullptr;
    // The list holds one entry more than there are files: 10001 for 10000.
    if (tree == nullptr || list->getCount() != static_cast<std::size_t>(files) + 1)
    {
        state.SkipWithError("the list was not read");
        return;
    }
    QuillColorTessmarkDcC& dc = stage.dc();
    std::vector<double> fill, plain, first, middle, last;
    std::size_t plainCount = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < rounds; ++round)
        {
            fill.push_back(micros([&] { dialog->reloadFolder(true); }));
            plain.push_back(micros([&] {
                // The vector and the search object live inside the timed work, so their allocation
                // and release count towards the plain listing too.
                std::vector<PlainEntryT> entries;
                plat::FindFileC find;
                plat::FindDataT data;
                for (plat::Rc rc = find.findFirst(u"\\Hard Disk\\Big\\*.*", data); rc == plat::Rc::Ok;
                     rc = find.findNext(data))
                    entries.push_back({data.name, data.size, data.lastWriteTime,
                                       (data.attributes & plat::FA_DIRECTORY) != 0});
                // Names that differ only in case compare as equal and keep the order in which they
                // were found.
                std::stable_sort(entries.begin(), entries.end(), [](const PlainEntryT& a, const PlainEntryT& b) {
                    return plat::compareNoCase(a.name, b.name) < 0;
                });
                plainCount = entries.size();
            }));
        }
        // The page key and the page drawn, from a page at the start, in the
        // middle and at the end of the list.
        const int count = static_cast<int>(list->getCount());
        // Paging moves the list on, so the selection is put back and the page shown before every
        // sample, outside the timing. Each sample therefore measures the same step from the same
        // index.
        auto pageAt = [&](int index, std::vector<double>& into) {
            for (int i = 0; i < pages; ++i)
            {
                list->setSelected(static_cast<std::uint16_t>(index));
                dialog->showPage();
                into.push_back(micros([&] {
                    dialog->pageForward();
                    dc.setFullRedraw();
                    CommandC* pass = nullptr;
                    tree->passEvent(&dc, pass);
                    delete pass;
                    dc.flush();
                }));
            }
        };
        pageAt(0, first);
        // Rounds the middle down to a multiple of 5: 10001 entries give 5000, the brief run's 201
        // give 100.
        pageAt((count / 2) / 5 * 5, middle);
        // Starts one step of 5 before the last multiple of 5, so the page key still has entries to
        // move to: 10001 entries give 9995, 201 give 195.
        pageAt(count - 1 - (count - 1) % 5 - 5, last);
    }
    // Compared with the bare number of files, without the list's extra entry; a short listing
    // would make the reference look too fast.
    if (plainCount != static_cast<std::size_t>(files))
        state.SkipWithError("the plain listing missed files");
    const double fillUs = medianOf(fill);
    const double plainUs = medianOf(plain);
    const double firstUs = medianOf(first);
    state.counters["fill_ms"] = fillUs / 1000.0;
    state.counters["plain_ms"] = plainUs / 1000.0;
    state.counters["ratio_fill"] = plainUs > 0.0 ? fillUs / plainUs : 0.0;
    state.counters["page_first_us"] = firstUs;
    state.counters["page_middle_us"] = medianOf(middle);
    state.counters["page_last_us"] = medianOf(last);
    state.counters["ratio_middle"] = firstUs > 0.0 ? medianOf(middle) / firstUs : 0.0;
    state.counters["ratio_last"] = firstUs > 0.0 ? medianOf(last) / firstUs : 0.0;
    // Stops while the stage still stands; the application is declared after it and so is also
    // destroyed before it.
    application.stop();
}
} // namespace

// One iteration is enough because the function repeats its own rounds; the counters carry the
// results, while the framework's time is the sum of all rounds, including the untimed resets.
BENCHMARK(BM_FileListOfTenThousandFilesAndItsPages)->Iterations(1)->Unit(benchmark::kMillisecond);
