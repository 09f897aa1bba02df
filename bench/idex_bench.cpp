// The IDEX parser over a POINTS table of 100,000 rows with a counting record
// callback, beside a plain stdio tokenizer (fgets, the same splitting at
// separators and terminator, strtod) over the same file, in one run:
// "ratio" is the parser's median over the tokenizer's (goal: within 3).
// The import of the same file as fixed points (file mode, mask 3, the real
// job storage) beside the tokenizer storing each row with plain SQLite
// inserts in one transaction: "ratio" again within 3, the import under 1 s.
// The raw table has no index; "schema_ratio" is the import over the same rows
// inserted into the job file's own structure (two indexes and the counting
// trigger) with plain SQLite.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "app/exchange/idex/IdexImport.h"
#include "app/exchange/idex/IdexLineSource.h"
#include "app/exchange/idex/IdexParser.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "bench/support/JobSchemaBenchSupport.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace
{
using ClockT = std::chrono::steady_clock;
constexpr int ROWS = 100000;

// Job files may take 11 MiB (184); nothing else is read.
class BenchStatusC : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 184 ? 1 : 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};
BenchStatusC g_status;

long g_points = 0;
short countPoints(short type, const void*)
{
    if (type == IDEX_REC_POINT)
        ++g_points;
    return 0;
}

// The instrument's own POINTS rows: long ids, codes and 7-digit coordinates;
// with the PROJECT block that an import needs for its job.
std::string writeFile(const std::string& dir, bool project = false)
{
    const std::string path = dir + "/points.idx";
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "HEADER\n\tVERSION 1.20\t\n\tSYSTEM\t\"TS-07\"\n\tUNITS\n\t\tLINEAR  METRE\n\t\tTIME    DMY\n"
                    "\tEND UNITS\n%sEND HEADER\nDATABASE\n"
                    "\tPOINTS (PointNo, PointID, East, North, Elevation, Code, Date, CLASS)\n",
                 project ? "\tPROJECT\n\t\tNAME\t\"SITE\"\n\tEND PROJECT\n" : "");
    for (int i = 0; i < ROWS; ++i)
        std::fprintf(f, "\t\t%d,\t\"BOUNDARY-%07d\",\t%f,\t%f,\t%f,\t\"KERB_LEFT_%06d\",\t05-03-2021/14:07:00.0\t,\tFIX;\r\n",
                     8388608 + i, i, 5123456.789 + i, 1234567.891 - i, 101.125 + i % 100, i % 1000);
    std::fprintf(f, "\tEND POINTS\nEND DATABASE\n");
    std::fclose(f);
    return path;
}

double parseOnce(const std::string& path)
{
    const auto start = ClockT::now();
    std::FILE* f = std::fopen(path.c_str(), "r");
    idexResetLineSource(f, true);
    g_points = 0;
    uint16_t errors = 0;
    uint16_t warnings = 0;
    idexParse(countPoints, errors, warnings);
    std::fclose(f);
    idexResetLineSource(nullptr, false);
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

// Each line split at ',' and ';', every field stripped of blanks and quotes,
// the numbers converted; with a statement, each row's id and three numbers
// inserted.
double tokenizeOnce(const std::string& path, long& rows, sqlite3_stmt* insert = nullptr, bool jobSchema = false)
{
    const auto start = ClockT::now();
    std::FILE* f = std::fopen(path.c_str(), "r");
    char id[64] = {};
    double numbers[4] = {};
    char line[2048];
    char field[2048];
    rows = 0;
    double sum = 0.0;
    while (std::fgets(line, sizeof(line), f) != nullptr)
    {
        if (std::strchr(line, ';') == nullptr)
            continue;
        const char* p = line;
        int column = 0;
        for (;; ++column)
        {
            while (*p == ' ' || *p == '\t')
                ++p;
            const char* end = p;
            while (*end != ',' && *end != ';' && *end != '\0')
                ++end;
            const char* last = end;
            while (last > p && (last[-1] == ' ' || last[-1] == '\t'))
                --last;
            std::size_t n = static_cast<std::size_t>(last - p);
            if (n >= 2 && *p == '"')
            {
                ++p;
                n -= 2;
            }
            std::memcpy(field, p, n);
            field[n] = '\0';
            char* after = nullptr;
            const double v = std::strtod(field, &after);
            if (after != field)
                sum += v;
            if (column == 1)
            {
                const std::size_t kept = n < sizeof id - 1 ? n : sizeof id - 1;
                std::memcpy(id, field, kept);
                id[kept] = '\0';
            }
            else if (column >= 2 && column <= 4)
                numbers[column - 2] = v;
            if (*end != ',')
                break;
            p = end + 1;
        }
        if (insert != nullptr && jobSchema)
            benchsupport::bindJobRow(insert, id, numbers);
        if (insert != nullptr && !jobSchema)
        {
            sqlite3_bind_text(insert, 1, id, -1, SQLITE_STATIC);
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_double(insert, i + 2, numbers[i]);
        }
        if (insert != nullptr)
        {
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        ++rows;
    }
    std::fclose(f);
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

void BM_IdexParseBesideTokenizer(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("idex-bench", base))
    {
        state.SkipWithError("no bench root");
        return;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    FSMgrC::getInstance();
    StatusPoolIC::install(&g_status);
    const std::string path = writeFile(base);
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 5;
    std::vector<double> parsed;
    std::vector<double> tokenized;
    long rows = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < samples; ++i)
        {
            parsed.push_back(parseOnce(path));
            tokenized.push_back(tokenizeOnce(path, rows));
        }
    }
    if (g_points != ROWS || rows != ROWS)
        state.SkipWithError("the parser or the tokenizer did not read every row");
    state.counters["parse_median_ms"] = benchsupport::median(parsed);
    state.counters["tokenize_median_ms"] = benchsupport::median(tokenized);
    state.counters["ratio"] = benchsupport::median(parsed) / std::max(benchsupport::median(tokenized), 0.001);
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_IdexParseBesideTokenizer)->Iterations(1)->Unit(benchmark::kMillisecond);

const char* const IMPORT_JOB = "BENCHJOB";

// The dialog's file import: a reader, steps until the end; the points stored.
double importOnce(const std::string& path, int& stored)
{
    deleteFixPointJob(IMPORT_JOB);
    const auto start = ClockT::now();
    std::FILE* f = std::fopen(path.c_str(), "r");
    std::uint16_t result = 0;
    {
        IdexReaderC reader(f, true);
        while (result == 0)
            result = idexImportStep(reader, IDEX_MASK_COORDINATES);
    }
    std::fclose(f);
    const double ms = std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
    stored = result == IDEX_RC_INPUT_END && idexGetFirstError() == IDEX_IMPORT_OK
                 ? FSStorageC::getInstance()->countItems(IMPORT_JOB, FS_CONTENT_FIXPOINT, 0)
                 : -1;
    return ms;
}

// The tokenizer and plain inserts into a table of one file, in one
// transaction; jobSchema: into the job file's structure.
double rawImportOnce(const std::string& path, const std::string& db, long& rows, bool jobSchema = false)
{
    std::filesystem::remove(db);
    const auto start = ClockT::now();
    sqlite3* handle = nullptr;
    sqlite3_open(db.c_str(), &handle);
    sqlite3_exec(handle,
                 jobSchema ? benchsupport::JOB_SCHEMA_SQL : "CREATE TABLE points(id TEXT, e REAL, n REAL, h REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(handle, jobSchema ? benchsupport::JOB_INSERT_SQL : "INSERT INTO points VALUES(?, ?, ?, ?)", -1,
                       &insert, nullptr);
    tokenizeOnce(path, rows, insert, jobSchema);
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

void BM_IdexImportBesideRawInserts(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("idex-import-bench", base))
    {
        state.SkipWithError("no bench root");
        return;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_status);
    SPLMgrC::getInstance()->setSysAscii(913, IMPORT_JOB, SPLMgrIC::CALLER_INSIDE);
    const std::string path = writeFile(base, true);
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 5;
    std::vector<double> imported;
    std::vector<double> raw;
    std::vector<double> rawSchema;
    long rows = 0;
    long schemaRows = 0;
    int stored = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < samples; ++i)
        {
            imported.push_back(importOnce(path, stored));
            raw.push_back(rawImportOnce(path, base + "/raw.db", rows));
            rawSchema.push_back(rawImportOnce(path, base + "/schema.db", schemaRows, true));
        }
    }
    if (stored != ROWS || rows != ROWS || schemaRows != ROWS)
        state.SkipWithError("the import or the raw inserts did not store every row");
    state.counters["import_median_ms"] = benchsupport::median(imported);
    state.counters["raw_median_ms"] = benchsupport::median(raw);
    state.counters["ratio"] = benchsupport::median(imported) / std::max(benchsupport::median(raw), 0.001);
    state.counters["raw_schema_median_ms"] = benchsupport::median(rawSchema);
    state.counters["schema_ratio"] =
        benchsupport::median(imported) / std::max(benchsupport::median(rawSchema), 0.001);
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_IdexImportBesideRawInserts)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
