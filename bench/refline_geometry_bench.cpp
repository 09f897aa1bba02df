// Taking a job point as a point of the reference line or arc in a job of
// 100,000 fixed points, in one run: `RLIDataC::readPoint` by the point's
// record reference (the record read through the job storage, id, code,
// coordinates and class copied into the point; the point-selected note has
// no layout here and ends at once, its 800 ms are the operator's time),
// beside the reference: plain SQLite on the job files' own schema (two
// indexes and the counting trigger, the jobs' cache and safety level, both
// job files attached to an in-memory main database as the storage holds
// them) holding the same fixed-point blobs, reading the same rows by key
// and decoding the same fields. Each the median of 2,000 reads spread
// through the job. "ratio" is ours over the reference; goal: within 1.5x.
// "note_us" is the point-selected note alone (built, run, gone): its own
// timer is handed to the timer thread even when it has no layout.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/programs/reference/RLIDataC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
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
using ClockT = std::chrono::steady_clock;


double rliBenchUs(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

double rliBenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The job files; the data object released before they go.
struct RliBenchRootT : benchsupport::LargeJobRootT
{
    RliBenchRootT() : LargeJobRootT("refline_bench_") {}
    ~RliBenchRootT() { RLIDataC::release(); }
};

// The job's fixed points; their references in record order.
bool rliBenchFill(int points, std::vector<FSRecordRefT>& refs)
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
        point.setCode("KERB");
        point.setEasting(1000.0 + 0.001 * i);
        point.setNorthing(2000.0 + 0.002 * i);
        point.setHeight(100.0 + 0.0001 * (i % 1000));
        stored = point.store();
        refs.push_back(point.getRecordRef());
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    return stored;
}

// A point as the reference decodes it.
struct RliBenchPointT
{
    char id[18];
    char code[18];
    double e, n, h;
    int source;
};

// The fixed point's blob: item type, id, class, three doubles, code.
bool rliBenchDecode(const unsigned char* blob, int size, RliBenchPointT& p)
{
    int pos = 1;
    auto text = [&](char (&to)[18]) {
        const void* end = std::memchr(blob + pos, 0, static_cast<std::size_t>(size - pos));
        if (end == nullptr)
            return false;
        const int n = static_cast<int>(static_cast<const unsigned char*>(end) - (blob + pos));
        if (n > 17)
            return false;
        std::memcpy(to, blob + pos, static_cast<std::size_t>(n));
        to[n] = '\0';
        pos += n + 1;
        return true;
    };
    if (size < 1 || blob[0] != 18 || !text(p.id) || pos + 1 + 24 > size)
        return false;
    p.source = blob[pos++];
    std::memcpy(&p.e, blob + pos, 8);
    std::memcpy(&p.n, blob + pos + 8, 8);
    std::memcpy(&p.h, blob + pos + 16, 8);
    pos += 24;
    return text(p.code);
}

// Plain SQLite with the same rows: the storage's fixed-point blobs copied
// into a file of the job schema.
struct RliBenchReferenceT
{
    sqlite3* db = nullptr;
    sqlite3_stmt* byKey = nullptr;

    bool open(const std::string& folder, const std::string& source)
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
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            return false;
        const std::string attach = "ATTACH '" + main + "' AS meas; ATTACH '" + fix + "' AS fix; ATTACH '" + source +
                                   "' AS src; INSERT INTO fix.fs_main SELECT * FROM src.fs_main ORDER BY fs_recid; "
                                   "DETACH src;";
        const std::string pragmas = "PRAGMA meas.cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES) +
                                    ";PRAGMA fix.cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES) +
                                    ";PRAGMA synchronous=1;PRAGMA meas.synchronous=1;PRAGMA fix.synchronous=1;"
                                    "PRAGMA temp_store=2;";
        return sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT fs_itemtype, fs_object FROM fix.fs_main WHERE fs_recid=?", -1, &byKey,
                                  nullptr) == SQLITE_OK;
    }
    bool read(std::int64_t row, RliBenchPointT& p)
    {
        sqlite3_bind_int64(byKey, 1, row);
        bool ok = sqlite3_step(byKey) == SQLITE_ROW && sqlite3_column_int(byKey, 0) == 18;
        ok = ok && rliBenchDecode(static_cast<const unsigned char*>(sqlite3_column_blob(byKey, 1)),
                                  sqlite3_column_bytes(byKey, 1), p);
        sqlite3_reset(byKey);
        return ok && p.e < 1e300 && p.n < 1e300;
    }
    ~RliBenchReferenceT()
    {
        sqlite3_finalize(byKey);
        sqlite3_close(db);
    }
};

void BM_RefLineReadPointBesideSqlite(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int points = brief ? 2000 : static_cast<int>(state.range(0));
    const int reads = brief ? 50 : 2000;
    RliBenchRootT root;
    std::vector<FSRecordRefT> refs;
    if (!rliBenchFill(points, refs))
    {
        state.SkipWithError("the job was not filled");
        return;
    }
    RLIDataC* data = RLIDataC::getInstance();
    const std::string source = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("SITE", 2);
    RliBenchReferenceT reference;
    if (data == nullptr || !reference.open(root.root, source))
    {
        state.SkipWithError("the reference was not built");
        return;
    }
    double ours = 0.0;
    double plain = 0.0;
    double noteMedian = 0.0;
    for (auto _ : state)
    {
        std::vector<double> oursUs;
        std::vector<double> plainUs;
        std::vector<double> noteUs;
        double sum = 0.0;
        for (int r = 0; r < reads; ++r)
        {
            const FSRecordRefT& ref = refs[static_cast<std::size_t>((static_cast<long long>(r) * 7919) % points)];
            auto start = ClockT::now();
            if (!data->readPoint(r % RLIDataC::POINT_COUNT, ref, true))
            {
                state.SkipWithError("a point was not read");
                return;
            }
            oursUs.push_back(rliBenchUs(start));
            sum += data->points[r % RLIDataC::POINT_COUNT].easting;
            RliBenchPointT p{};
            start = ClockT::now();
            if (!reference.read(ref.rowId(), p))
            {
                state.SkipWithError("the reference failed");
                return;
            }
            plainUs.push_back(rliBenchUs(start));
            sum -= p.e;
            start = ClockT::now();
            {
                ArePointSelectedDlgC note;
                note.run();
            }
            noteUs.push_back(rliBenchUs(start));
        }
        benchmark::DoNotOptimize(sum);
        if (sum != 0.0)
            state.SkipWithError("the reference read other points");
        ours = rliBenchMedian(oursUs);
        plain = rliBenchMedian(plainUs);
        noteMedian = rliBenchMedian(noteUs);
    }
    state.counters["points"] = points;
    state.counters["ours_us"] = ours;
    state.counters["sqlite_us"] = plain;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
    state.counters["note_us"] = noteMedian;
}
} // namespace

BENCHMARK(BM_RefLineReadPointBesideSqlite)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
