// All 32 user format files of the formats folder exported to the stick
// through the format-file export status dialog (the file list, the stick
// checks, a redraw through the main object and the device polls per file,
// each file copied onto its target), beside 32 plain copies of the same
// files into a folder of their own. "ratio" is the dialog over the plain
// copies; goal: within 1.5. The copies must equal their sources, else the
// run fails.
#include "app/data/manager/DamApplC.h"
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DamExpFrtStsDlgC.h"
#include "bench/support/TransferBenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using transferbench::ClockT;
using transferbench::contentOf;
using transferbench::msSince;

constexpr int FORMAT_FILES = 32;

// A format file of the size user formats have (a few kilobytes): a header,
// the name, and print lines for the record kinds.
std::string formatFile(int index)
{
    std::string text = "@frt_orig\r\n%N Format " + std::to_string(index) + "\r\n@BA\"id,hz,v,slope\"\r\n";
    for (int line = 0; line < 40 + index; ++line)
        text += "$M \"%s,%.9f,%.9f,%.4f\"011021022031 ; line " + std::to_string(line) + "\r\n";
    return text;
}

void BM_FormatFilesExportedBesidePlainCopies(benchmark::State& state)
{
    transferbench::TransferRootC root("transfer_export_bench", {"/Internal Memory/DB", "/Internal Memory/Formats",
                                                                "/Hard Disk/Formats", "/Hard Disk/Plain"});
    const fs::path formats = fs::path(root.root) / "Internal Memory" / "Formats";
    for (int i = 0; i < FORMAT_FILES; ++i)
        std::ofstream(formats / ("F" + std::to_string(10 + i) + ".FRT"), std::ios::binary) << formatFile(i);
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    list->setPath(u"\\Hard Disk\\Formats");
    list->setDestination(u"", 0);
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        int plainCopies = 0;
        for (const auto& entry : fs::directory_iterator(formats))
            if (entry.is_regular_file() &&
                fs::copy_file(entry.path(), fs::path(root.root) / "Hard Disk" / "Plain" / entry.path().filename(),
                              fs::copy_options::overwrite_existing))
                ++plainCopies;
        const double plainMs = msSince(t0);

        DamApplC manager(DamApplC::PAGE_SELECTION);
        // The first export of a session also opens what the data manager's
        // dialogs open once (the storage, the pools' reads); it is shown
        // apart, the figure is the export that follows it.
        double firstMs = 0.0;
        double dialogMs = 0.0;
        int copied = -1;
        for (int round = 0; round < 2; ++round)
        {
            fs::remove_all(fs::path(root.root) / "Hard Disk" / "Formats");
            fs::create_directories(fs::path(root.root) / "Hard Disk" / "Formats");
            t0 = ClockT::now();
            {
                DamExpFrtStsDlgC dialog(manager, true, nullptr, nullptr);
                dialog.activate();
                copied = dialog.getCopied();
                dialog.deactivate();
            }
            (round == 0 ? firstMs : dialogMs) = msSince(t0);
        }
        int equal = 0;
        for (const auto& entry : fs::directory_iterator(formats))
            if (contentOf(entry.path()) == contentOf(fs::path(root.root) / "Hard Disk" / "Formats" / entry.path().filename()))
                ++equal;
        if (copied != FORMAT_FILES || plainCopies != FORMAT_FILES || equal != FORMAT_FILES)
        {
            const std::string why = "copied " + std::to_string(copied) + ", plain " + std::to_string(plainCopies) +
                                    ", equal " + std::to_string(equal) + " of " + std::to_string(FORMAT_FILES);
            state.SkipWithError(why.c_str());
            return;
        }
        state.counters["files"] = FORMAT_FILES;
        state.counters["first_ms"] = firstMs;
        state.counters["dialog_ms"] = dialogMs;
        state.counters["plain_ms"] = plainMs;
        state.counters["ratio"] = plainMs > 0 ? dialogMs / plainMs : 0;
        state.SetIterationTime(dialogMs / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_FormatFilesExportedBesidePlainCopies)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
