// A backup onto the stick of 50 MB of job files (ten files of 5 MB) and 40
// other files (20 format files, 20 language files) through the backup status
// dialog (the storage closed and opened again, the stages, a redraw through
// the main object and the device polls per file, the configuration set and
// its copies), beside plain copies of the same files into a folder of their
// own. "ratio" is the dialog over the plain copies; goal: within 1.3. The
// job files are filler bytes under job file names: the copy does not look
// inside them. Every copy must equal its source, else the run fails. After a
// first backup (shown apart), backups and plain copies take turns in five
// rounds, each side first in every other one; the figures are the medians.
#include "app/data/manager/DamApplC.h"
#include "app/data/transfer/DamExpBkupStsDlgC.h"
#include "bench/support/TransferBenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using transferbench::ClockT;
using transferbench::contentOf;
using transferbench::msSince;

// The middle of the samples (the mean of the two middle ones).
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

constexpr int JOB_FILES = 10;
constexpr std::size_t JOB_FILE_BYTES = 5u * 1024u * 1024u;
constexpr int FORMAT_FILES = 20;
constexpr int LANGUAGE_FILES = 20;

// The files a backup copies: (source folder, file name) of the instrument.
std::vector<fs::path> seedFiles(const fs::path& internal)
{
    std::vector<fs::path> files;
    std::mt19937 random(7);
    for (int i = 0; i < JOB_FILES; ++i)
    {
        std::string bytes(JOB_FILE_BYTES, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xFF);
        const fs::path path = internal / "DB" / ("job-BENCH" + std::to_string(i) + "-01.db");
        std::ofstream(path, std::ios::binary) << bytes;
        files.push_back(path);
    }
    for (int i = 0; i < FORMAT_FILES; ++i)
    {
        const fs::path path = internal / "Formats" / ("F" + std::to_string(10 + i) + ".FRT");
        std::ofstream(path, std::ios::binary) << std::string(4096 + 64 * i, static_cast<char>('a' + i % 26));
        files.push_back(path);
    }
    for (int i = 0; i < LANGUAGE_FILES; ++i)
    {
        const fs::path path = internal / "System" / ("lang" + std::to_string(i) + ".lay");
        std::ofstream(path, std::ios::binary) << std::string(100000 + 512 * i, static_cast<char>('A' + i % 26));
        files.push_back(path);
    }
    return files;
}

void BM_BackupBesidePlainCopies(benchmark::State& state)
{
    transferbench::TransferRootC root("transfer_backup_bench", {"/Internal Memory/DB", "/Internal Memory/Formats",
                                                                "/Internal Memory/System", "/Hard Disk/Plain"});
    const fs::path internal = fs::path(root.root) / "Internal Memory";
    const fs::path stick = fs::path(root.root) / "Hard Disk";
    const std::vector<fs::path> files = seedFiles(internal);
    root.statuses.values[306] = 7;
    const int rounds = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 5;
    for (auto _ : state)
    {
        DamApplC manager(DamApplC::PAGE_SELECTION);
        int plainCopies = 0;
        bool done = true;
        auto plainCopy = [&] {
            fs::remove_all(stick / "Plain");
            fs::create_directories(stick / "Plain");
            const auto t0 = ClockT::now();
            plainCopies = 0;
            for (const fs::path& file : files)
                if (fs::copy_file(file, stick / "Plain" / file.filename(), fs::copy_options::overwrite_existing))
                    ++plainCopies;
            return msSince(t0);
        };
        auto backup = [&] {
            fs::remove_all(stick / "Backup");
            const auto t0 = ClockT::now();
            {
                DamExpBkupStsDlgC dialog(manager, true);
                dialog.activate();
                done = done && dialog.run().isDone() && dialog.run().getEndState() == 0;
                dialog.reopenStorage();
                dialog.deactivate();
            }
            return msSince(t0);
        };
        // The first backup of a session also opens what stays open after it
        // (the storage, the pools' reads); it is shown apart. Then rounds of
        // a backup and the plain copies, each first in every other round;
        // the figures are their medians.
        const double firstMs = backup();
        std::vector<double> dialogs;
        std::vector<double> plains;
        for (int round = 0; round < rounds; ++round)
        {
            if (round % 2 == 0)
            {
                plains.push_back(plainCopy());
                dialogs.push_back(backup());
            }
            else
            {
                dialogs.push_back(backup());
                plains.push_back(plainCopy());
            }
        }
        const double dialogMs = median(dialogs);
        const double plainMs = median(plains);
        int equal = 0;
        for (const fs::path& file : files)
        {
            const bool job = file.extension() == ".db";
            const fs::path copy = (job ? stick / "Backup" / "DB" : stick / "Backup") / file.filename();
            if (contentOf(file) == contentOf(copy))
                ++equal;
        }
        const int total = static_cast<int>(files.size());
        if (!done || plainCopies != total || equal != total)
        {
            const std::string why = std::string(done ? "done" : "not done") + ", plain " +
                                    std::to_string(plainCopies) + ", equal " + std::to_string(equal) + " of " +
                                    std::to_string(total);
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["files"] = total;
        state.counters["first_ms"] = firstMs;
        state.counters["dialog_ms"] = dialogMs;
        state.counters["plain_ms"] = plainMs;
        state.counters["ratio"] = plainMs > 0 ? dialogMs / plainMs : 0;
        state.SetIterationTime(dialogMs / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_BackupBesidePlainCopies)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
