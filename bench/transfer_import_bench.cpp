// 100,000 points of a GSI file imported into a new job through the import
// status dialog (batches of lines, a commit once 500 points and a second passed, the
// device polls, the progress and a redraw after each batch) beside the bare
// point reader storing the same file in one transaction, and beside plain
// SQLite inserts of the same points. "ratio" is the dialog over the bare
// import; goal: within 1.2. "sqlite_ratio" is the bare import over the plain
// inserts (for reading the figures, no goal).
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DAMImpJobStsDlgC.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/TransferBenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;
using transferbench::ClockT;
using transferbench::msSince;

int importBenchCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}


// GSI8 point lines (point id, easting, northing in mm), CR LF.
void writeGsi(const std::string& path, int n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        std::fprintf(f, "11....+%08d 81...0+%08d 82...0+%08d \r\n", i + 1, 5000000 + 2 * i, 1000000 + i);
    std::fclose(f);
}

// The dialog's last commit, which the finish on its timer tick makes.
class ImportDialogB : public DAMImpJobStsDlgC
{
public:
    using DAMImpJobStsDlgC::DAMImpJobStsDlgC;
    bool commitNow() { return commitTransaction(); }
};

// The bare import: the job stored, one transaction, the lines read by the
// dialog's own line reader and stored by the point reader without batches,
// polls or redraws. The points stored, or -1.
long bareImport(const std::string& path, const char* job)
{
    {
        FSJobC target;
        target.setName(job);
        target.store();
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    long stored = 0;
    {
        ImportTransactionC transaction;
        FixC reader(job, false, true);
        reader.prepareImport();
        std::int32_t mode = IMPORT_NO_CHECK;
        char line[ImportStatusDlgC::LINE_CAPACITY];
        while (ImportStatusDlgC::readLine(f, line, sizeof line) == ImportStatusDlgC::LINE_READ)
        {
            if (line[0] == '\0' || !reader.scanImportLine(line))
                continue;
            char conflictId[17] = {};
            if (reader.storeImportedPoint(mode, conflictId) == IMPORT_STORED)
                ++stored;
        }
        if (!transaction.commit())
            stored = -1;
    }
    std::fclose(f);
    return stored;
}

// fgets, the three numbers of each line, plain inserts in one transaction.
long plainSqlite(const std::string& path, const std::string& dbFile)
{
    std::error_code ec;
    fs::remove(dbFile, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(dbFile.c_str(), &db) != SQLITE_OK)
    {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_exec(db, "CREATE TABLE p(id TEXT, e REAL, n REAL); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO p VALUES(?,?,?)", -1, &insert, nullptr);
    FILE* f = std::fopen(path.c_str(), "rb");
    long rows = 0;
    char line[1024];
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
    {
        long id = 0;
        long e = 0;
        long n = 0;
        if (std::sscanf(line, "11....+%ld 81...0+%ld 82...0+%ld", &id, &e, &n) != 3)
            continue;
        const std::string name = std::to_string(id);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 2, static_cast<double>(e) / 1000.0);
        sqlite3_bind_double(insert, 3, static_cast<double>(n) / 1000.0);
        rows += sqlite3_step(insert) == SQLITE_DONE ? 1 : 0;
        sqlite3_reset(insert);
    }
    if (f != nullptr)
        std::fclose(f);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return rows;
}

void BM_ImportStatusGsiBesideBareImport(benchmark::State& state)
{
    const int n = importBenchCount(state);
    transferbench::ImportRootC root("transfer_import_bench");
    const std::string gsi = root.root + "/Hard Disk/Jobs/POINTS.GSI";
    writeGsi(gsi, n);
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    list->setPath(u"\\Hard Disk\\Jobs");
    list->setLabel(u"POINTS.GSI");
    list->setTargetCode(1);
    // The storage opened before either import is timed.
    {
        FSJobC warm;
        warm.setName("WARM");
        warm.store();
        transferbench::dropImportJob("WARM");
    }
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        const std::string bareJob = "BARE" + std::to_string(round);
        const std::string dialogJob = "DLG" + std::to_string(round);
        auto t0 = ClockT::now();
        const long bareStored = bareImport(gsi, bareJob.c_str());
        const double bareMs = msSince(t0);
        transferbench::dropImportJob(bareJob.c_str());

        t0 = ClockT::now();
        std::int32_t dialogState = -1;
        std::uint32_t dialogCount = 0;
        bool committed = false;
        {
            ImportDialogB dialog(dialogJob.c_str(), false);
            dialog.activate();
            dialogState = dialog.getState();
            dialogCount = dialog.getCount();
            committed = dialog.isDone() && dialogState == ImportStatusDlgC::STATE_SOUND && dialog.commitNow();
            dialog.deactivate();
        }
        const double dialogMs = msSince(t0);
        transferbench::dropImportJob(dialogJob.c_str());

        t0 = ClockT::now();
        const long rows = plainSqlite(gsi, root.root + "/plain.db");
        const double sqliteMs = msSince(t0);

        if (bareStored != n)
        {
            state.SkipWithError(("the bare import stored " + std::to_string(bareStored)).c_str());
            return;
        }
        if (!committed || dialogCount != static_cast<std::uint32_t>(n))
        {
            state.SkipWithError(("the dialog's import ended in state " + std::to_string(dialogState) + " with " +
                                 std::to_string(dialogCount) + " points")
                                    .c_str());
            return;
        }
        if (rows != n)
        {
            state.SkipWithError("the plain inserts did not take every point");
            return;
        }
        state.counters["dialog_ms"] = dialogMs;
        state.counters["bare_ms"] = bareMs;
        state.counters["sqlite_ms"] = sqliteMs;
        state.counters["ratio"] = bareMs > 0 ? dialogMs / bareMs : 0;
        state.counters["sqlite_ratio"] = sqliteMs > 0 ? bareMs / sqliteMs : 0;
        state.SetIterationTime(dialogMs / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_ImportStatusGsiBesideBareImport)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
