// 100,000 fixed points in one run: exported as GSI8 lines through FixC as
// the export dialog steps it, and the file imported back into a new job
// with conflict mode 0 (no check) and mode 1 (every id looked up), each
// import in one transaction as the import dialogs hold it. Beside them the
// raw references: the job's rows read with plain SQLite and the same bytes
// written with fprintf; the file read with fgets and strtod and the rows
// inserted with plain SQLite in one transaction (mode 1: with an exact
// indexed lookup per id). "ratio" is ours over the reference; goal: export
// and import under 1 s, within 3x of their references. The reference's table
// has one index; the "schema" references insert the same rows into the job
// file's own structure (two indexes and the counting trigger) with plain
// SQLite, the work a job's insert cannot leave out.
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "bench/support/JobSchemaBenchSupport.h"
#include "bench/support/TransferBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

static int fixPointsBenchCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

namespace
{
namespace fs = std::filesystem;

const unsigned short STATUS_JOB_MEMORY = 184;

struct FixPointsRootT
{
    std::string root;
    transferbench::StatusMapPoolC statuses;
    FixPointsRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("fixpoints_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        fs::create_directories(root + "/Internal Memory/Formats");
        fs::create_directories(root + "/Hard Disk");
        plat::setInstrumentRoot(root);
        FSMgrIC::install(FSMgrC::getInstance());
        StatusPoolIC::install(&statuses);
        // The larger job memory setting (11 MB of job files): a job of
        // 100,000 points fills most of it, so the bench keeps one such job
        // at a time. With the default (2 MB) the storage opens as full and
        // every import refuses its points.
        statuses.values[STATUS_JOB_MEMORY] = 1;
        TPLMgrC::getInstance()->init();
        TPLMgrIC::install(TPLMgrC::getInstance());
        UnitConversionIC::install(UnitConversionC::getInstance());
        GsiCodecIC::install(GsiCodecC::getInstance());
    }
    ~FixPointsRootT()
    {
        GsiPrintfOutputHelperC::CleanUp();
        FSStorageC::destroyInstance();
        GsiCodecIC::install(nullptr);
        UnitConversionIC::install(nullptr);
        TPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

void makeJob(const char* name)
{
    FSJobC job;
    job.setName(name);
    job.setContentType(FS_CONTENT_FIXPOINT);
    job.store();
}

void fillJob(int points)
{
    makeJob("Fix");
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < points; ++i)
    {
        FSFixedPointC point;
        point.setJobName("Fix");
        point.setPointId(("P" + std::to_string(i)).c_str());
        point.setEasting(1000.0 + 0.001 * i);
        point.setNorthing(2000.0 + 0.002 * i);
        point.setHeight(100.0 + 0.0001 * (i % 1000));
        point.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

long exportJob(const std::string& file)
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    const std::u16string name = u"\\Hard Disk\\" + std::u16string(file.begin(), file.end());
    output->SetFileName(name.c_str());
    long lines = 0;
    {
        FixC fix("Fix", false, true);
        fix.prepareExport();
        if (!fix.startJob())
            return -1;
        for (;;)
        {
            const short r = fix.step();
            if (r == FixC::STEP_LINE)
                ++lines;
            else if (r == FixC::STEP_DONE)
                break;
            else if (r != FixC::STEP_FOOTER_NEXT)
                return -2 - lines;
        }
    }
    GsiPrintfOutputHelperC::CleanUp();
    return lines;
}

long importFile(const std::string& path, const char* job, std::int32_t mode)
{
    makeJob(job);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    long stored = 0;
    {
        ImportTransactionC transaction;
        FixC fix(job, false, true);
        fix.prepareImport();
        char line[512];
        while (std::fgets(line, sizeof line, f) != nullptr)
        {
            line[std::strcspn(line, "\r\n")] = '\0';
            std::int32_t m = mode;
            if (fix.scanImportLine(line) && fix.storeImportedPoint(m, nullptr) == 0)
                ++stored;
        }
        transaction.commit();
    }
    std::fclose(f);
    return stored;
}

// The job is dropped once measured (the job memory holds one such job) and
// the memory's state taken anew, as the instrument's menus do.
void dropJob(const char* name)
{
    deleteJob(name);
    FSStorageC* storage = FSStorageC::getInstance();
    storage->setMemoryFull(storage->checkMemoryFull(nullptr));
}

std::string largestDb(const std::string& root)
{
    std::string jobFile;
    std::uintmax_t largest = 0;
    for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/DB"))
        if (entry.path().extension() == ".db" && entry.file_size() > largest)
        {
            largest = entry.file_size();
            jobFile = entry.path().string();
        }
    return jobFile;
}

long referenceExport(const std::string& jobFile, const std::string& gsiFile, const std::string& out)
{
    std::vector<std::string> lines;
    {
        FILE* in = std::fopen(gsiFile.c_str(), "rb");
        char line[512];
        while (in != nullptr && std::fgets(line, sizeof line, in) != nullptr)
        {
            line[std::strcspn(line, "\r\n")] = '\0';
            lines.emplace_back(line);
        }
        if (in != nullptr)
            std::fclose(in);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(jobFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_textid, fs_object FROM fs_main WHERE fs_itemtype = 18 ORDER BY fs_recid", -1,
                       &statement, nullptr);
    FILE* f = std::fopen(out.c_str(), "wb");
    long rows = 0;
    std::size_t next = 0;
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
    {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_blob(statement, 1));
        if (next < lines.size())
            std::fprintf(f, "%s\r\n", lines[next++].c_str());
        ++rows;
    }
    std::fclose(f);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// fgets and strtod over the file, the rows inserted with plain SQLite in one
// transaction; lookup: an exact indexed lookup of each id first; jobSchema:
// into the job file's structure instead of a table of four columns.
long referenceImport(const std::string& gsiFile, const std::string& dbFile, bool lookup, bool jobSchema = false)
{
    std::error_code ec;
    fs::remove(dbFile, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(dbFile.c_str(), &db) != SQLITE_OK)
        return -1;
    sqlite3_exec(db,
                 jobSchema ? benchsupport::JOB_SCHEMA_SQL
                           : "CREATE TABLE p(id TEXT, e REAL, n REAL, h REAL); CREATE INDEX pi ON p(id);",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db, jobSchema ? benchsupport::JOB_INSERT_SQL : "INSERT INTO p VALUES(?,?,?,?)", -1, &insert,
                       nullptr);
    sqlite3_prepare_v2(db, jobSchema ? benchsupport::JOB_FIND_SQL : "SELECT rowid FROM p WHERE id=? LIMIT 1", -1,
                       &find, nullptr);
    FILE* f = std::fopen(gsiFile.c_str(), "rb");
    char line[512];
    long rows = 0;
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
    {
        // Words of 16 characters: id, easting, northing, height.
        if (std::strlen(line) < 64)
            continue;
        char id[9] = {};
        std::memcpy(id, line + 7, 8);
        const char* start = id;
        while (*start == '0')
            ++start;
        const double e = std::strtod(line + 23, nullptr) / 1000.0;
        const double n = std::strtod(line + 39, nullptr) / 1000.0;
        const double h = std::strtod(line + 55, nullptr) / 1000.0;
        if (lookup)
        {
            sqlite3_bind_text(find, 1, start, -1, SQLITE_TRANSIENT);
            benchmark::DoNotOptimize(sqlite3_step(find));
            sqlite3_reset(find);
        }
        if (jobSchema)
        {
            const double coordinates[3] = {e, n, h};
            benchsupport::bindJobRow(insert, start, coordinates);
        }
        else
        {
            sqlite3_bind_text(insert, 1, start, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, e);
            sqlite3_bind_double(insert, 3, n);
            sqlite3_bind_double(insert, 4, h);
        }
        if (sqlite3_step(insert) == SQLITE_DONE)
            ++rows;
        sqlite3_reset(insert);
    }
    if (f != nullptr)
        std::fclose(f);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_finalize(find);
    sqlite3_close(db);
    return rows;
}

void BM_FixedPointsGsi8ExportAndImport(benchmark::State& state)
{
    const int n = fixPointsBenchCount(state);
    FixPointsRootT root;
    fillJob(n);
    const std::string gsi = root.root + "/Hard Disk/fix.gsi";
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        const long lines = exportJob("fix.gsi");
        const double exportMs = msSince(t0);
        // ORLA_FIXPOINTS_BENCH_OUT=DIR keeps the export there, for a byte
        // comparison of the lines before and after a change.
        if (const char* keep = std::getenv("ORLA_FIXPOINTS_BENCH_OUT"); keep != nullptr && *keep != 0)
            fs::copy_file(gsi, fs::path(keep) / "fix.gsi", fs::copy_options::overwrite_existing);
        FSStorageC::destroyInstance();
        const std::string jobFile = largestDb(root.root);
        t0 = ClockT::now();
        const long rows = referenceExport(jobFile, gsi, gsi + ".ref");
        const double exportRefMs = msSince(t0);
        const double jobMb = static_cast<double>(fs::file_size(jobFile)) / 1e6;
        dropJob("Fix");
        // A storage opened over more job files than the setting allows
        // refuses every store: say so rather than "stored 0".
        if (FSStorageC::getInstance()->isMemoryFull())
        {
            state.SkipWithError("the job memory is full before the import");
            return;
        }

        t0 = ClockT::now();
        const long stored0 = importFile(gsi, "Back0", 0);
        const double import0Ms = msSince(t0);
        dropJob("Back0");
        t0 = ClockT::now();
        const long stored1 = importFile(gsi, "Back1", 1);
        const double import1Ms = msSince(t0);
        dropJob("Back1");
        t0 = ClockT::now();
        const long ref0 = referenceImport(gsi, root.root + "/ref0.db", false);
        const double import0RefMs = msSince(t0);
        t0 = ClockT::now();
        const long ref1 = referenceImport(gsi, root.root + "/ref1.db", true);
        const double import1RefMs = msSince(t0);
        t0 = ClockT::now();
        const long schema0 = referenceImport(gsi, root.root + "/schema0.db", false, true);
        const double import0SchemaMs = msSince(t0);
        t0 = ClockT::now();
        const long schema1 = referenceImport(gsi, root.root + "/schema1.db", true, true);
        const double import1SchemaMs = msSince(t0);

        state.counters["job_mb"] = jobMb;
        state.counters["export_ms"] = exportMs;
        state.counters["export_ref_ms"] = exportRefMs;
        state.counters["export_ratio"] = exportRefMs > 0 ? exportMs / exportRefMs : 0;
        state.counters["import0_ms"] = import0Ms;
        state.counters["import0_ref_ms"] = import0RefMs;
        state.counters["import0_ratio"] = import0RefMs > 0 ? import0Ms / import0RefMs : 0;
        state.counters["import1_ms"] = import1Ms;
        state.counters["import1_ref_ms"] = import1RefMs;
        state.counters["import1_ratio"] = import1RefMs > 0 ? import1Ms / import1RefMs : 0;
        state.counters["import0_schema_ref_ms"] = import0SchemaMs;
        state.counters["import0_schema_ratio"] = import0SchemaMs > 0 ? import0Ms / import0SchemaMs : 0;
        state.counters["import1_schema_ref_ms"] = import1SchemaMs;
        state.counters["import1_schema_ratio"] = import1SchemaMs > 0 ? import1Ms / import1SchemaMs : 0;
        if (lines != n || rows != n || stored0 != n || stored1 != n || ref0 != n || ref1 != n || schema0 != n ||
            schema1 != n)
        {
            const std::string why = "lines " + std::to_string(lines) + ", rows " + std::to_string(rows) +
                                    ", stored " + std::to_string(stored0) + "/" + std::to_string(stored1) +
                                    ", reference " + std::to_string(ref0) + "/" + std::to_string(ref1) + " for " +
                                    std::to_string(n);
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime((exportMs + import0Ms) / 1000.0);
    }
}
} // namespace

BENCHMARK(BM_FixedPointsGsi8ExportAndImport)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
