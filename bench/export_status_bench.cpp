// One job of 100,000 measurements exported in GSI through the export status
// dialog (batches of steps, the progress, a redraw through the main object
// and the device polls after each batch, data.tmp copied onto the target)
// beside the bare job exporter writing the same file as the export dialogs
// drive it. "ratio" is the dialog over the bare export; goal: within 1.2.
// Both files must be equal, else the run fails.
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamExpStatusDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/TransferBenchSupport.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using transferbench::ClockT;
using transferbench::contentOf;
using transferbench::msSince;

int exportStatusBenchCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

void fillJob(int measurements)
{
    FSJobC job;
    job.setName("Bench");
    job.store();
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < measurements; ++i)
    {
        if (i % 1000 == 0)
        {
            FSStationC station;
            station.setJobName("Bench");
            station.setPointId(("S" + std::to_string(i)).c_str());
            station.setEasting(1000.0 + i);
            station.setNorthing(2000.0);
            station.setHeight(10.0);
            station.setInstrumentHeight(1.5);
            station.store();
        }
        FSMeasurementC m;
        m.setJobName("Bench");
        m.setAppId(107);
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setHz(0.001 * (i % 6000));
        m.setV(1.2 + 0.0001 * (i % 100));
        m.setSlopeDistance(10.0 + (i % 500));
        m.setHasDistance(true);
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The bare driver: the output object on data.tmp, the exporter stepped to
// its end, the file closed and copied onto the target, as the dialog does
// without its batches, polls and redraws. False when a step fails.
bool bareExport(const std::string& root)
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(u"\\Hard Disk\\data.tmp");
    setOutputStatus(0);
    {
        JobMeasC exporter("Bench", false, true, false);
        if (exporter.startJob() != 1)
            return false;
        for (;;)
        {
            const short r = exporter.step();
            if (r == JobMeasC::STEP_DONE)
                break;
            if (r != JobMeasC::STEP_LINE && r != JobMeasC::STEP_FOOTER_NEXT)
                return false;
        }
        if (!output->CloseFile())
            return false;
    }
    GsiPrintfOutputHelperC::CleanUp();
    std::error_code ec;
    fs::copy_file(root + "/Hard Disk/data.tmp", root + "/Hard Disk/Jobs/bare.gsi",
                  fs::copy_options::overwrite_existing, ec);
    fs::remove(root + "/Hard Disk/data.tmp", ec);
    return !ec;
}

void BM_ExportStatusGsiBesideBareExport(benchmark::State& state)
{
    const int n = exportStatusBenchCount(state);
    // The dialog narrows the file list's job name through the device services.
    transferbench::TransferRootC root("export_status_bench", {"/Internal Memory/DB", "/Hard Disk/Jobs"});
    fillJob(n);
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    list->setPath(u"\\Hard Disk\\Jobs");
    list->setDestination(u"Bench", 0);
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        if (!bareExport(root.root))
        {
            state.SkipWithError("the bare export failed");
            return;
        }
        const double bareMs = msSince(t0);

        DamApplC manager(DamApplC::PAGE_SELECTION);
        t0 = ClockT::now();
        std::int32_t error = -1;
        {
            DamExpStatusDlgC dialog(manager, false, u"gsi", u"Bench");
            dialog.activate();
            error = dialog.getErrorCode();
            dialog.deactivate();
        }
        const double dialogMs = msSince(t0);
        if (error != 0)
        {
            state.SkipWithError(("the dialog's export failed with " + std::to_string(error)).c_str());
            return;
        }
        const std::string bare = contentOf(root.root + "/Hard Disk/Jobs/bare.gsi");
        if (bare.empty() || bare != contentOf(root.root + "/Hard Disk/Jobs/Bench.gsi"))
        {
            state.SkipWithError("the dialog's file differs from the bare export's");
            return;
        }
        state.counters["dialog_ms"] = dialogMs;
        state.counters["bare_ms"] = bareMs;
        state.counters["ratio"] = bareMs > 0 ? dialogMs / bareMs : 0;
        state.SetIterationTime(dialogMs / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_ExportStatusGsiBesideBareExport)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
