// The export dialog's first activation, one run: 215 measurement jobs (the
// registry hands out 255 job ids, so the 300 of the goal do not fit beside
// the roads), 40 road alignment jobs and 30 user format files, the dialog
// positioned on the last job; beside plain SQLite opening every job file
// and reading its job record, the last job's record, and a plain listing of
// the formats folder. Goal: within three times plain ("ratio").
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/data/manager/DamDxfFile.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DAMExportDataDlgC.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/framework/DevFacade.h"
#include "app/services/SettingsCacheC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/FSR3dAlignmentC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

double usSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

// Builds the instrument tree first and only then sets it as the root and brings up the managers,
// so that they start on a complete tree. The random suffix keeps runs started side by side out of
// each other's folders. The caller keeps the returned path and hands it to dropTransferRoot, which
// must run before the next benchmark of the process builds its own root.
std::string makeTransferRoot()
{
    plat::setDebugOutputEnabled(false);
    const std::string root =
        (fs::temp_directory_path() / ("transfer_bench_" + std::to_string(std::random_device()()))).string();
    fs::create_directories(root + "/Windows");
    fs::create_directories(root + "/Internal Memory/System");
    fs::create_directories(root + "/Internal Memory/DB");
    fs::create_directories(root + "/Internal Memory/Formats");
    fs::create_directories(root + "/Hard Disk");
    for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf"})
        fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root + "/Windows/" + name,
                      fs::copy_options::overwrite_existing);
    plat::setInstrumentRoot(root);
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    return root;
}

// Takes down what the benchmarks brought up, in a fixed order: the file list, the settings cache
// and the storage go first, then the pool managers, then the root setting. The tree is deleted
// last, when these objects no longer stand on its files.
void dropTransferRoot(const std::string& root)
{
    FileListC::release(FileListC::OWNER_DATA_MANAGER);
    SettingsCacheC::destroyInstance();
    FSStorageC::destroyInstance();
    CPLMgr::destroyInstance();
    SPLMgrC::destroyInstance();
    plat::clearInstrumentRoot();
    fs::remove_all(root);
}

// Every job file's job record and the named job's record again; the bytes read.
long plainJobRecords(const std::string& root, const std::string& lastJobFile)
{
    long bytes = 0;
    // A file that does not open, or has no row of item type 1, adds nothing to the sum and does
    // not stop the pass.
    auto read = [&bytes](const fs::path& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT fs_object FROM fs_main WHERE fs_itemtype = 1 LIMIT 1", -1,
                                   &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW)
                bytes += sqlite3_column_bytes(statement, 0);
            // The statement has to be finalized before the close, since sqlite3_close refuses a
            // connection that still has statements. Finalizing a null statement, as after a failed
            // prepare, does nothing.
            sqlite3_finalize(statement);
        }
        // Also reached when the open failed: SQLite may hand out a handle even then, and it has to
        // be closed.
        sqlite3_close(db);
    };
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "Internal Memory" / "DB"))
        if (entry.is_regular_file() && entry.path().extension() == ".db")
            read(entry.path());
    if (!lastJobFile.empty())
        read(lastJobFile);
    return bytes;
}

// Fills the storage and the formats folder outside the timed loop, then times the dialog and the
// plain reading one after the other. The dialog's job name and format count are kept for the check
// after the loop, which fails the run if the dialog did not show what was seeded.
void BM_ExportDialogFirstActivationBesidePlain(benchmark::State& state)
{
    const std::string root = makeTransferRoot();
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int jobs = brief ? 20 : 215;
    const int roads = brief ? 5 : 40;
    const int formats = brief ? 5 : 30;
    for (int j = 0; j < jobs; ++j)
    {
        FSJobC job;
        // Counting from 1000 gives every name four digits, JOB1000 to JOB1214 in the full run, so
        // text order and number order agree.
        const std::string name = "JOB" + std::to_string(1000 + j);
        job.setName(name.c_str());
        job.store();
    }
    for (int r = 0; r < roads; ++r)
    {
        FSR3dAlignmentC road;
        road.setJobName(("ROAD" + std::to_string(100 + r)).c_str());
        road.setKind(0);
        road.store();
    }
    for (int f = 0; f < formats; ++f)
        std::ofstream(root + "/Internal Memory/Formats/" + std::to_string(10 + f) + "-F" + std::to_string(f) + ".frt")
            << "@frt_orig\r\n%N F" << f << "\r\n$M \"%s\"011\r\n";
    FSJobIteratorC names;
    std::string last;
    if (names.start(true) && names.getJobName() != nullptr)
        last = names.getJobName();
    // Set before the dialog exists, because the check below expects the dialog to come up with
    // this job's name.
    devSetSysAscii(DAMExportDataDlgC::VALUE_JOB_NAME, last.c_str());
    FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    std::string lastFile;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / "Internal Memory" / "DB"))
        if (entry.is_regular_file() && entry.path().extension() == ".db")
            lastFile = entry.path().string();

    double first = 0.0;
    double plain = 0.0;
    long bytes = 0;
    std::size_t listed = 0;
    std::string shown;
    for (auto _ : state)
    {
        // The inner block puts the dialog's destruction inside the timed span too; the two results
        // are copied out before it ends.
        auto start = ClockT::now();
        {
            DAMExportDataDlgC dialog(true);
            dialog.prepare();
            listed = dialog.getUserFormats().size();
            shown = dialog.getExportName();
        }
        first = usSince(start);
        start = ClockT::now();
        bytes = plainJobRecords(root, lastFile);
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/Formats"))
            files += entry.is_regular_file() ? 1 : 0;
        plain = usSince(start);
        // Keeps the compiler from dropping the count, which nothing else reads.
        benchmark::DoNotOptimize(files);
    }
    benchmark::DoNotOptimize(bytes);
    // A quick time means nothing if the dialog stood on another job or missed formats. There is no
    // return here, so the root is still dropped after a failure.
    if (shown != last || static_cast<int>(listed) != formats)
    {
        const std::string why = "positioned on " + shown + " (not " + last + "), " + std::to_string(listed) +
                                " of " + std::to_string(formats) + " formats";
        state.SkipWithError(why.c_str());
    }
    state.counters["jobs"] = jobs;
    state.counters["roads"] = roads;
    state.counters["formats"] = formats;
    state.counters["first_activation_us"] = first;
    state.counters["plain_us"] = plain;
    state.counters["ratio"] = plain > 0.0 ? first / plain : 0.0;
    dropTransferRoot(root);
}
// Held to one iteration: a second would meet storage and lists already in use and would no longer
// be a first activation.
BENCHMARK(BM_ExportDialogFirstActivationBesidePlain)->Iterations(1)->Unit(benchmark::kMillisecond);
// The DXF options' scan of the picked drawing (50,000 entities on 14
// layers, a block with two attribute definitions) for its layers and tags,
// beside a plain read of the same group-code and value line pairs with
// fgets. Goal: within two times plain ("ratio").
void BM_DxfLayerScanBesidePlainPairs(benchmark::State& state)
{
    const std::string root = makeTransferRoot();
    const int entities = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5000 : 50000;
    fs::create_directories(root + "/Hard Disk/Jobs");
    const std::string path = root + "/Hard Disk/Jobs/big.dxf";
    {
        std::ofstream out(path, std::ios::binary);
        // The block and its attribute definitions lie on layer "0", which joins LAYER0 to LAYER13
        // as the fifteenth layer; PTID and NOTE are the two tags.
        out << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nBLK\n0\nATTDEF\n8\n0\n2\nPTID\n0\nATTDEF\n8\n0\n2\nNOTE\n"
               "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        // Each point is five pairs. With 15 pairs before the points and 2 after, 50,000 entities
        // make 5 * 50,000 + 17 = 250,017 pairs.
        for (int i = 0; i < entities; ++i)
            out << "0\nPOINT\n8\nLAYER" << (i % 14) << "\n10\n" << (1000.0 + i * 0.125) << "\n20\n"
                << (2000.0 - i * 0.25) << "\n30\n" << (100.0 + (i % 50)) << "\n";
        out << "0\nENDSEC\n0\nEOF\n";
    }
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    // The pick is passed through the shared file list, as damOpenPickedFile takes no argument;
    // path and label must name the file written above.
    list->setPath(u"\\Hard Disk\\Jobs");
    list->setLabel(u"big.dxf");
    double scan = 0.0;
    double plain = 0.0;
    std::size_t layers = 0;
    std::size_t tags = 0;
    long pairs = 0;
    for (auto _ : state)
    {
        auto start = ClockT::now();
        {
            DxfImportC options;
            // Emptied so that the sizes below count only what this scan adds.
            options.layers().clear();
            options.tags().clear();
            std::FILE* file = damOpenPickedFile();
            // If the file does not open, both sizes stay short of the expected 15 and 2 and the
            // check below fails the run.
            if (file != nullptr)
            {
                options.scanLayersAndTags(file, options.layers(), options.tags());
                std::fclose(file);
            }
            layers = options.layers().size();
            tags = options.tags().size();
        }
        scan = usSince(start);
        start = ClockT::now();
        pairs = 0;
        if (std::FILE* file = std::fopen(path.c_str(), "r"))
        {
            char code[1024];
            char value[1024];
            // The code line is read first, then its value; a last code line without a value is not
            // counted. Every generated line fits the buffers, so one fgets takes one whole line.
            while (std::fgets(code, sizeof code, file) != nullptr && std::fgets(value, sizeof value, file) != nullptr)
                ++pairs;
            std::fclose(file);
        }
        plain = usSince(start);
    }
    benchmark::DoNotOptimize(pairs);
    // Holds for the brief run too, since 5,000 entities still pass through all 14 point layers.
    if (layers != 15 || tags != 2)
    {
        const std::string why = std::to_string(layers) + " layers, " + std::to_string(tags) + " tags";
        state.SkipWithError(why.c_str());
    }
    state.counters["entities"] = entities;
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["scan_us"] = scan;
    state.counters["plain_us"] = plain;
    state.counters["ratio"] = plain > 0.0 ? scan / plain : 0.0;
    FileListC::release(FileListC::OWNER_DATA_MANAGER);
    dropTransferRoot(root);
}
BENCHMARK(BM_DxfLayerScanBesidePlainPairs)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
