// A COGO point result replacing an existing fixed point of a job of 100,000
// points, in one run: the exact lookup of the id, then the write the point
// result runs once the operator agreed to the overwrite question (the old
// point's delete, the new fixed point and the result record in one storage
// transaction; the question itself is the operator's time). Beside it the
// reference: plain SQLite on the job files' own schema (two indexes and the
// counting trigger, the jobs' cache and safety level, both job files
// attached to an in-memory main database as the storage holds them) doing the
// same indexed lookup, delete and two inserts in one transaction. "ratio" is
// ours over the reference; goal: within 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/programs/cogo/CogoRecords.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSXYResultC.h"
#include "app/storage/ISDatabaseC.h"
#include "bench/support/JobRootBenchSupport.h"
#include "bench/support/JobSchemaBenchSupport.h"
#include "bench/support/TransferBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "tests/devices/interface/DunvDoubles.h"

namespace
{
namespace fs = std::filesystem;

// A point the brief run's job (2,000 points) holds too.
constexpr const char* COGOBENCH_ID = "P1500";

using ClockT = std::chrono::steady_clock;

double cogoBenchMicros(ClockT::time_point start, int count)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count() / count;
}

// The job files under a fresh instrument root, the current job named in
// system text 913, records into the job (status 76 clear).
struct CogoBenchRootT : benchsupport::LargeJobRootT
{
    CogoBenchRootT() : LargeJobRootT("cogo_store_bench_") {}
};

bool cogoBenchFill(int points)
{
    FSJobC job;
    job.setName("SITE");
    if (!job.store())
        return false;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool stored = true;
    for (int i = 0; i < points && stored; ++i)
    {
        FSFixedPointC point;
        point.setJobName("SITE");
        point.setPointId(("P" + std::to_string(i)).c_str());
        point.setEasting(1000.0 + 0.001 * i);
        point.setNorthing(2000.0 + 0.002 * i);
        point.setHeight(100.0 + 0.0001 * (i % 1000));
        stored = point.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    return stored;
}

// A point result without an entry, written as the task's result member
// writes it.
class CogoBenchRecordsC final : public CogoTaskRecordsIC
{
public:
    explicit CogoBenchRecordsC(FSXYResultC& record) : m_record(record) {}
    bool storeEntry() override { return true; }
    bool storeResult() override { return cogoWriteRecord(m_record); }

private:
    FSXYResultC& m_record;
};

// Ours: the lookup and the write of one point result.
bool cogoBenchStore(const FixStringT& id, int round)
{
    FSRecordRefT existing = FSRecordRefT::empty();
    if (!cogoFindFixedPoint(id, existing, nullptr))
        return false;
    FSXYResultC record;
    record.setTaskLabel("TRAVERSE");
    record.setPointId(COGOBENCH_ID);
    record.setEasting(1500.0 + round);
    record.setNorthing(2500.0 + round);
    const CogoFixedPointT point = {&id, 1500.0 + round, 2500.0 + round, "TRAVERSE"};
    CogoBenchRecordsC records(record);
    return cogoWriteTask(records, &point, &existing, 1);
}

// The reference: two job files of the job schema, the fixed-point job
// attached, the same rows.
struct CogoBenchReferenceT
{
    sqlite3* db = nullptr;
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* insertPoint = nullptr;
    sqlite3_stmt* insertResult = nullptr;

    bool open(const std::string& folder, int points)
    {
        const std::string main = folder + "/ref-site-01.db";
        const std::string fix = folder + "/ref-site-02.db";
        for (const std::string& file : {main, fix})
        {
            sqlite3* build = nullptr;
            if (sqlite3_open(file.c_str(), &build) != SQLITE_OK ||
                sqlite3_exec(build, benchsupport::JOB_SCHEMA_SQL, nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
            sqlite3_close(build);
        }
        // As the storage holds them: an in-memory main database with both
        // job files attached.
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            return false;
        const std::string attach = "ATTACH '" + main + "' AS meas; ATTACH '" + fix + "' AS fix;";
        const std::string pragmas = "PRAGMA meas.cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES) +
                                    ";PRAGMA fix.cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES) +
                                    ";PRAGMA synchronous=1;PRAGMA meas.synchronous=1;PRAGMA fix.synchronous=1;"
                                    "PRAGMA temp_store=2;";
        if (sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        if (sqlite3_prepare_v2(db, "INSERT INTO fix.fs_main VALUES ( NULL, 18, ?, 0, ? )", -1, &insertPoint,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "INSERT INTO meas.fs_main VALUES ( NULL, 38, NULL, 0, ? )", -1, &insertResult,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT fs_recid FROM fix.fs_main WHERE fs_itemtype=18 AND fs_textid=? LIMIT 1",
                               -1, &find, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM fix.fs_main WHERE fs_recid=?", -1, &remove, nullptr) != SQLITE_OK)
            return false;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < points; ++i)
        {
            const double xyz[3] = {1000.0 + 0.001 * i, 2000.0 + 0.002 * i, 100.0};
            benchsupport::bindJobRow(insertPoint, ("P" + std::to_string(i)).c_str(), xyz);
            if (sqlite3_step(insertPoint) != SQLITE_DONE)
                return false;
            sqlite3_reset(insertPoint);
        }
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    bool store(int round)
    {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(find, 1, COGOBENCH_ID, -1, SQLITE_STATIC);
        const bool found = sqlite3_step(find) == SQLITE_ROW;
        const sqlite3_int64 recid = found ? sqlite3_column_int64(find, 0) : -1;
        sqlite3_reset(find);
        sqlite3_bind_int64(remove, 1, recid);
        bool ok = found && sqlite3_step(remove) == SQLITE_DONE;
        sqlite3_reset(remove);
        const double xyz[3] = {1500.0 + round, 2500.0 + round, 0.0};
        benchsupport::bindJobRow(insertPoint, COGOBENCH_ID, xyz);
        ok = ok && sqlite3_step(insertPoint) == SQLITE_DONE;
        sqlite3_reset(insertPoint);
        unsigned char blob[48] = {};
        std::memcpy(blob, xyz, sizeof xyz);
        sqlite3_bind_blob(insertResult, 1, blob, sizeof blob, SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(insertResult) == SQLITE_DONE;
        sqlite3_reset(insertResult);
        return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }
    ~CogoBenchReferenceT()
    {
        for (sqlite3_stmt* s : {find, remove, insertPoint, insertResult})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
};

void BM_CogoPointResultReplacingAFixedPointBesideSqlite(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int points = brief ? 2000 : static_cast<int>(state.range(0));
    const int rounds = brief ? 5 : 200;
    CogoBenchRootT root;
    if (!cogoBenchFill(points))
    {
        state.SkipWithError("the job was not filled");
        return;
    }
    FixStringT id;
    id.assignNarrow(COGOBENCH_ID);
    CogoBenchReferenceT reference;
    if (!reference.open(root.root, points))
    {
        state.SkipWithError("the reference was not built");
        return;
    }
    double ours = 0.0;
    double plain = 0.0;
    for (auto _ : state)
    {
        // Interleaved, so that both meet the same disk (its syncs dominate).
        double oursTotal = 0.0;
        double plainTotal = 0.0;
        for (int i = 0; i < rounds; ++i)
        {
            auto start = ClockT::now();
            if (!cogoBenchStore(id, i))
            {
                state.SkipWithError("a point result was not stored");
                return;
            }
            oursTotal += cogoBenchMicros(start, 1);
            start = ClockT::now();
            if (!reference.store(i))
            {
                state.SkipWithError("the reference failed");
                return;
            }
            plainTotal += cogoBenchMicros(start, 1);
        }
        ours = oursTotal / rounds;
        plain = plainTotal / rounds;
    }
    state.counters["points"] = points;
    state.counters["ours_us"] = ours;
    state.counters["sqlite_us"] = plain;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}
} // namespace

BENCHMARK(BM_CogoPointResultReplacingAFixedPointBesideSqlite)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
