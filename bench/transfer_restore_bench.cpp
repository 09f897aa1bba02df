// The restore of a backup tree (50 MB of job files in "\DB", 20 format and
// 20 language files) through the restore status dialog (staged copies, the
// job files checked, the instrument's files replaced, the storage closed
// and opened again) beside plain copies of the same files. The read-only
// quick checks of the job files are timed apart as well ("check_ms"), to
// show what of the difference they are. "ratio": the restore over the plain
// copies (for reading the figures, no goal).
#include "app/data/transfer/DAMImpBackupStsDlgC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "bench/support/TransferBenchSupport.h"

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
using transferbench::ClockT;
using transferbench::msSince;

constexpr int JOB_FILES = 10;
constexpr int OTHER_FILES = 40;
const unsigned short STATUS_JOB_MEMORY = 184;

// Besides the shared set-up: the system values and the larger job memory;
// the restore needs no format services.
struct RestoreRootB : transferbench::TransferRootC
{
    RestoreRootB()
        : TransferRootC("transfer_restore_bench",
                        {"/Internal Memory/DB", "/Internal Memory/Formats", "/Internal Memory/System",
                         "/Hard Disk/Backup/DB", "/plain"},
                        FILES_ONLY, WITH_SYSTEM_VALUES, {{STATUS_JOB_MEMORY, 1}})
    {
    }
};

// One job file of the engine grown to the size, by rows of the engine.
std::string makeJobFile(const std::string& root, std::uintmax_t bytes)
{
    {
        FSJobC job;
        job.setName("BIG");
        job.store();
    }
    FSStorageC* storage = FSStorageC::getInstance();
    const std::vector<uint8_t> blob(240, 0x5A);
    const std::string file = root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("BIG", FS_CONTENT_MEASUREMENT);
    int id = 0;
    while (!fs::exists(file) || fs::file_size(file) < bytes)
    {
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < 2000; ++i)
        {
            FSRecordRefT ref;
            storage->insertRow("BIG", FS_CONTENT_MEASUREMENT, 10, "P" + std::to_string(++id), blob.data(),
                               static_cast<int>(blob.size()), ref);
        }
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    storage->closeDatabase();
    return file;
}

void BM_RestoreBesidePlainCopies(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const std::uintmax_t total = brief ? 5u << 20 : 50u << 20;
    RestoreRootB root;
    // The backup tree: ten copies of one job file, the formats, the languages.
    const std::string job = makeJobFile(root.root, total / JOB_FILES);
    std::vector<std::string> sources;
    for (int i = 0; i < JOB_FILES; ++i)
    {
        const std::string to = root.root + "/Hard Disk/Backup/DB/job-big" + std::to_string(i) + "-01.db";
        fs::copy_file(job, to, fs::copy_options::overwrite_existing);
        sources.push_back(to);
    }
    for (int i = 0; i < OTHER_FILES; ++i)
    {
        const std::string name =
            i < OTHER_FILES / 2 ? "F" + std::to_string(i) + ".FRT" : "L" + std::to_string(i) + ".lay";
        const std::string to = root.root + "/Hard Disk/Backup/" + name;
        std::ofstream(to, std::ios::binary) << std::string(20000, static_cast<char>('a' + i % 26));
        sources.push_back(to);
    }
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        std::int32_t end = -1;
        bool restored = false;
        {
            DAMImpBackupStsDlgC dialog(true);
            dialog.activate();
            end = dialog.getState();
            restored = dialog.isDone() && dialog.isRestored();
            dialog.reopenStorage();
            dialog.deactivate();
        }
        const double restoreMs = msSince(t0);

        t0 = ClockT::now();
        for (const std::string& from : sources)
            fs::copy_file(from, root.root + "/plain/" + fs::path(from).filename().string(),
                          fs::copy_options::overwrite_existing);
        const double plainMs = msSince(t0);

        t0 = ClockT::now();
        bool checked = true;
        for (int i = 0; i < JOB_FILES; ++i)
            checked = ISDatabaseC::checkJobFile(sources[static_cast<std::size_t>(i)]) && checked;
        const double checkMs = msSince(t0);

        if (end != 0 || !restored || !checked)
        {
            state.SkipWithError(("the restore ended in state " + std::to_string(end)).c_str());
            return;
        }
        state.counters["restore_ms"] = restoreMs;
        state.counters["plain_ms"] = plainMs;
        state.counters["check_ms"] = checkMs;
        state.counters["ratio"] = plainMs > 0 ? restoreMs / plainMs : 0;
        state.SetIterationTime(restoreMs / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_RestoreBesidePlainCopies)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
