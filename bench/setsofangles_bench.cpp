// The result of one target of the sets of angles over its stored cycles
// (computeTargetResult: the station, the target and the ten cycle results
// looked up, N + 2 lookups) on a job of 50 stations with 8 targets and 10
// cycles of cycle results each (4,450 records of the program), beside plain
// SQLite finding the same rows on the job's file: per lookup the rows of
// the record type, unflagged, in record order by the type's index, each
// decoded into its record and compared until the first match, as the
// lookups do. The station in the middle of the job; each figure is the mean
// of a few calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSIStrStreamC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

namespace
{
namespace fs = std::filesystem;
using SoaBenchClock = std::chrono::steady_clock;

constexpr int SOA_BENCH_STATIONS = 50;
constexpr int SOA_BENCH_TARGETS = 8;
constexpr int SOA_BENCH_CYCLES = 10;
constexpr int SOA_BENCH_STATION = 25;
constexpr int SOA_BENCH_TARGET = 4;
constexpr int SOA_BENCH_CALLS = 20;
const char* const SOA_BENCH_JOB = "BENCH";

double soaBenchSince(SoaBenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(SoaBenchClock::now() - start).count();
}

// The status pool as the storage asks it (184: the job database lives in
// the internal memory).
class SoaBenchStatusD : public StatusPoolIC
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

// The current job (system text 913) and nothing else.
class SoaBenchValuesD : public SPLMgrIC
{
public:
    short getSysValue(unsigned short, double&, double&, int, VALUE_RELATION) override { return 1; }
    short setSysValue(unsigned short, double, bool, int, VALUE_RELATION) override { return 1; }
    short setHzAngle(double, bool) override { return 1; }
    short getSysInfo(unsigned short, SPL_UNIT&, bool&, bool&, bool&, char&, int) override { return 1; }
    short getSysAscii(unsigned short id, char* text, int) override
    {
        if (id != 913)
            return 1;
        std::strcpy(text, SOA_BENCH_JOB);
        return 0;
    }
    short setSysAscii(unsigned short, const char*, int) override { return 1; }
};

std::string soaBenchStation(int s)
{
    return "S" + std::to_string(s);
}

FixStringT soaBenchText(const std::string& narrow)
{
    FixStringT text;
    text.assignNarrow(narrow.c_str());
    return text;
}

// A fresh root with the job: per station its record, its targets and the
// cycle results of every target and cycle.
struct SoaBenchRootT
{
    std::string root;
    bool ready = false;
    SoaBenchStatusD pool;
    SoaBenchValuesD values;
    SPLMgrIC* realValues = nullptr;
    SoaBenchRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("soa_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        StatusPoolIC::install(&pool);
        realValues = SPLMgrIC::instance();
        SPLMgrIC::install(&values);
        FSStorageC* storage = FSStorageC::getInstance();
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        const FixStringT job = soaBenchText(SOA_BENCH_JOB);
        bool stored = true;
        for (int s = 1; s <= SOA_BENCH_STATIONS && stored; ++s)
        {
            const FixStringT station = soaBenchText(soaBenchStation(s));
            FSRecordRefT ref;
            stored = storeSetsStationInfo(ref, job, station, 1.5, SOA_BENCH_TARGETS, SOA_BENCH_CYCLES, 1, 1.0).isValid();
            for (int t = 1; t <= SOA_BENCH_TARGETS && stored; ++t)
                stored = storeSetsTargetInfo(ref, job, station, soaBenchText("T" + std::to_string(t)), 1.3, t).isValid();
            for (int t = 1; t <= SOA_BENCH_TARGETS && stored; ++t)
                for (int c = 1; c <= SOA_BENCH_CYCLES && stored; ++c)
                {
                    double v[12];
                    for (int k = 0; k < 12; ++k)
                        v[k] = 0.1 * t + 1e-6 * c + k;
                    stored = storeSetsCycleResult(ref, job, station, c, t, v).isValid();
                }
        }
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
        ready = stored;
    }
    ~SoaBenchRootT()
    {
        FSStorageC::destroyInstance();
        SPLMgrIC::install(realValues);
        StatusPoolIC::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string file() const
    {
        return root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName(SOA_BENCH_JOB, FS_CONTENT_FIXPOINT);
    }
};

// Plain SQLite: the first row of the type that decodes into a record the
// test accepts.
template <class RecordT, class TestT>
bool soaBenchFirst(sqlite3_stmt* rows, int type, RecordT& found, TestT accepts)
{
    sqlite3_bind_int(rows, 1, type);
    bool matched = false;
    while (!matched && sqlite3_step(rows) == SQLITE_ROW)
    {
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(rows, 0));
        FSIStrStreamC in(blob, static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
        RecordT record;
        if (record.read(in) && accepts(record))
        {
            found = record;
            matched = true;
        }
    }
    sqlite3_reset(rows);
    return matched;
}

void BM_TargetResultBesidePlainSqlite(benchmark::State& state)
{
    double resultUs = 0.0;
    double plainUs = 0.0;
    for (auto _ : state)
    {
        SoaBenchRootT root;
        if (!root.ready)
        {
            state.SkipWithError("the job could not be stored");
            break;
        }
        SoaWorkDataC* work = SoaWorkDataC::getInstance();
        work->reinitialise();
        const std::string station = soaBenchStation(SOA_BENCH_STATION);
        work->setStation(soaBenchText(station));
        work->setCycleCount(SOA_BENCH_CYCLES);
        double expected = 0.0;
        for (int c = 1; c <= SOA_BENCH_CYCLES; ++c)
            expected += (0.1 * SOA_BENCH_TARGET + 1e-6 * c + 3) / SOA_BENCH_CYCLES;
        double total = 0.0;
        FSSoaResultC result;
        for (int i = 0; i < SOA_BENCH_CALLS; ++i)
        {
            const auto start = SoaBenchClock::now();
            result = work->computeTargetResult(SOA_BENCH_TARGET);
            total += soaBenchSince(start);
        }
        resultUs = total / SOA_BENCH_CALLS;
        if (std::fabs(result.m_result1 - expected) > 1e-9 || std::strcmp(result.m_id2, "T4") != 0)
        {
            state.SkipWithError("the target result is not the stored cycles' mean");
            break;
        }
        FSStorageC::destroyInstance();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(root.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            sqlite3_close(db);
            state.SkipWithError("the job file did not open");
            break;
        }
        // The cache a job file gets when it is attached.
        sqlite3_exec(db, ("PRAGMA cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES) + ";").c_str(), nullptr,
                     nullptr, nullptr);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT fs_object FROM fs_main INDEXED BY index_fs_item WHERE fs_itemtype=? AND fs_flag1=0 "
                           "ORDER BY fs_recid",
                           -1, &rows, nullptr);
        total = 0.0;
        int found = 0;
        for (int i = 0; i < SOA_BENCH_CALLS; ++i)
        {
            const auto start = SoaBenchClock::now();
            found = 0;
            FSSoaStnInfoC stationInfo;
            found += soaBenchFirst(rows, FS_ITEM_SOA_STATION, stationInfo, [&](const FSSoaStnInfoC& r) {
                return station == r.m_stationId;
            });
            FSSoaTgInfoC targetInfo;
            found += soaBenchFirst(rows, FS_ITEM_SOA_TARGET, targetInfo, [&](const FSSoaTgInfoC& r) {
                return station == r.m_id1 && r.m_number == SOA_BENCH_TARGET;
            });
            for (int c = 1; c <= SOA_BENCH_CYCLES; ++c)
            {
                FSSoaResultForCycleC cycle;
                found += soaBenchFirst(rows, FS_ITEM_SOA_CYCLE_RESULT, cycle, [&](const FSSoaResultForCycleC& r) {
                    return station == r.m_id && r.m_number2 == SOA_BENCH_TARGET && r.m_cycle == c;
                });
            }
            total += soaBenchSince(start);
        }
        plainUs = total / SOA_BENCH_CALLS;
        sqlite3_finalize(rows);
        sqlite3_close(db);
        if (found != SOA_BENCH_CYCLES + 2)
        {
            state.SkipWithError("plain SQLite did not find the same rows");
            break;
        }
    }
    state.counters["result_us"] = resultUs;
    state.counters["plain_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? resultUs / plainUs : 0.0;
}
BENCHMARK(BM_TargetResultBesidePlainSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
