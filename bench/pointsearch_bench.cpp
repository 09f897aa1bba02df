// The point search on a large job: 100,000 records, measurements with a
// distance and every tenth a fixed point.
//  - One exact id: `PtSrchC::runSearch` (the iterator's bound text-id filter
//    over the point types, unflagged records, the found count) beside plain
//    SQLite's indexed lookup of the same rows (item type and bound id on the
//    (fs_itemtype, fs_textid) index, the flag), each the median of 200 runs
//    over ids spread through the job. "ratio" is the search's median over
//    plain SQLite's (goal: within 1.5).
//  - "*": the search over the whole job (every point counted, each
//    measurement loaded to see that it has a distance) and the list's first
//    filling (its seven lines' records read), beside plain SQLite reading
//    the same rows with their blobs and the measurements' decoded; the ratio
//    is reported (no goal), each the median of seven rounds.
// The two sides take turns, each going first every other time, so neither
// always meets the colder caches; both connections stay open throughout.
#include "app/data/PseIteratorC.h"
#include "app/data/search/PtSrchC.h"
#include "app/framework/FixStringT.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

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

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

// Statuses 309 and 303 read 0: the list in the order of recording.
class PseBenchStatusD : public StatusPoolIC
{
public:
    short getStatus(unsigned short, short& value) override
    {
        value = 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

struct PseBenchRootT
{
    std::string root;
    PseBenchStatusD pool;
    PseBenchRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("pointsearch_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        StatusPoolIC::install(&pool);
    }
    ~PseBenchRootT()
    {
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    PseBenchRootT(const PseBenchRootT&) = delete;
    PseBenchRootT& operator=(const PseBenchRootT&) = delete;
};

double pseBenchUsSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

double pseBenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int pseBenchRecords(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 3000 ? 3000 : n;
}

std::string pseBenchId(int i)
{
    return "P" + std::to_string(i);
}

void pseBenchFill(int records)
{
    // The job first: its measurement file beside the fixed points' own.
    FSJobC job;
    job.setName("Bench");
    job.store();
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < records; ++i)
    {
        if (i % 10 == 0)
        {
            FSFixedPointC point;
            point.setJobName("Bench");
            point.setPointId(pseBenchId(i).c_str());
            point.setEasting(1000.0 + i);
            point.setNorthing(2000.0 + i);
            point.setHeight(100.0);
            point.store();
            continue;
        }
        FSMeasurementC m;
        m.setJobName("Bench");
        m.setPointId(pseBenchId(i).c_str());
        m.setHasDistance(true);
        m.setHz(0.001 * (i % 6000));
        m.setV(1.5);
        m.setSlopeDistance(10.0 + (i % 500));
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The caller's variables the search is lent, as the point lookup holds them.
struct PseBenchCallerT
{
    FixStringT id;
    PseIteratorC iterator;
    std::int32_t result = 0;
    FSRecordRefT ref;
    std::uint8_t entered = 0;
};

// The search of the id in the job; its found count.
std::int32_t pseBenchSearch(PseBenchCallerT& caller, const char* id)
{
    caller.id.assignNarrow(id);
    caller.iterator.selectItemTypes(63);
    PtSrchC search(&caller.id, &caller.iterator, &caller.result, &caller.ref, 107, false, &caller.entered, false);
    FixStringT job;
    job.assignNarrow("Bench");
    search.setJobName(job);
    search.runSearch();
    return search.getFoundCount();
}

// The list's first filling: the seven lines' records read, fixed points first.
int pseBenchFirstFilling(PseIteratorC& iterator)
{
    iterator.rewindToFirst();
    int lines = 0;
    for (int step = 0; step < iterator.getCount() && lines < 7; ++step, iterator.next())
    {
        FSRecordRefT ref;
        iterator.getCurrentRef(ref);
        char id[24] = {};
        const bool usable = ref.type == 10 ? readMeasurementRecord(ref)
                                           : readPointRecord(ref, id, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, false);
        if (usable)
            ++lines;
    }
    return lines;
}

void BM_PointSearch(benchmark::State& state)
{
    const int n = pseBenchRecords(state);
    PseBenchRootT root;
    pseBenchFill(n);
    const std::string file = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
    const std::string fixedFile = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 2);
    const int runs = 200;
    const int wholeRounds = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 1 : 7;
    for (auto _ : state)
    {
        // The measurements' file with the fixed points' file attached, open
        // beside the job's storage for the whole run.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        const std::string attach = "ATTACH DATABASE '" + fixedFile + "' AS fixed";
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* byId = nullptr;
        sqlite3_prepare_v2(db, "SELECT fs_recid, fs_itemtype FROM main.fs_main WHERE fs_itemtype IN (2, 10, 18, 71) "
                               "AND fs_textid = ?1 AND fs_flag1 = 0 UNION ALL SELECT fs_recid, fs_itemtype FROM "
                               "fixed.fs_main WHERE fs_itemtype IN (18, 56) AND fs_textid = ?1 AND fs_flag1 = 0",
                           -1, &byId, nullptr);
        sqlite3_stmt* every = nullptr;
        sqlite3_prepare_v2(db, "SELECT fs_recid, fs_itemtype, fs_object FROM main.fs_main WHERE fs_itemtype IN "
                               "(2, 10, 18, 71) AND fs_flag1 = 0 UNION ALL SELECT fs_recid, fs_itemtype, fs_object "
                               "FROM fixed.fs_main WHERE fs_itemtype IN (18, 56) AND fs_flag1 = 0",
                           -1, &every, nullptr);

        // One exact id, spread through the job: the search and plain SQLite
        // in turn on each id, each side first on every other id.
        // The caller's variables live on, as the point lookup holds them.
        std::vector<double> search;
        std::vector<double> plain;
        std::int32_t found = 0;
        int plainFound = 0;
        PseBenchCallerT caller;
        for (int r = 0; r < runs; ++r)
        {
            const std::string id = pseBenchId(static_cast<int>((static_cast<long long>(r) * 7919) % n));
            auto ours = [&] {
                const auto t0 = ClockT::now();
                found += pseBenchSearch(caller, id.c_str());
                search.push_back(pseBenchUsSince(t0));
            };
            auto bare = [&] {
                const auto t0 = ClockT::now();
                sqlite3_bind_text(byId, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(byId) == SQLITE_ROW)
                    ++plainFound;
                sqlite3_reset(byId);
                plain.push_back(pseBenchUsSince(t0));
            };
            if (r % 2 == 0)
            {
                ours();
                bare();
            }
            else
            {
                bare();
                ours();
            }
        }

        // "*" over the whole job, then the list's first filling; beside it
        // plain SQLite reading the same rows with their blobs, every byte of
        // each read as a decoder would. Rounds, each side first in every
        // other one; the medians.
        std::vector<double> wholeJobs;
        std::vector<double> plainWholeJobs;
        std::int32_t allFound = 0;
        int lines = 0;
        int plainAll = 0;
        unsigned checksum = 0;
        for (int round = 0; round < wholeRounds; ++round)
        {
            auto ours = [&] {
                PseBenchCallerT all;
                const auto t0 = ClockT::now();
                allFound = pseBenchSearch(all, "*");
                lines = pseBenchFirstFilling(all.iterator);
                wholeJobs.push_back(pseBenchUsSince(t0));
            };
            auto bare = [&] {
                const auto t0 = ClockT::now();
                plainAll = 0;
                while (sqlite3_step(every) == SQLITE_ROW)
                {
                    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(every, 2));
                    const int size = sqlite3_column_bytes(every, 2);
                    for (int i = 0; i < size; ++i)
                        checksum += blob[i];
                    ++plainAll;
                }
                sqlite3_reset(every);
                plainWholeJobs.push_back(pseBenchUsSince(t0));
            };
            if (round % 2 == 0)
            {
                ours();
                bare();
            }
            else
            {
                bare();
                ours();
            }
        }
        FSStorageC::destroyInstance();
        benchmark::DoNotOptimize(checksum);
        sqlite3_finalize(byId);
        sqlite3_finalize(every);
        sqlite3_close(db);
        const double wholeJob = pseBenchMedian(wholeJobs);
        const double plainWholeJob = pseBenchMedian(plainWholeJobs);

        const double searchMedian = pseBenchMedian(search);
        const double plainMedian = pseBenchMedian(plain);
        state.SetIterationTime(searchMedian / 1e6);
        state.counters["search_us"] = searchMedian;
        state.counters["plain_us"] = plainMedian;
        state.counters["ratio"] = plainMedian > 0 ? searchMedian / plainMedian : 0;
        state.counters["all_ms"] = wholeJob / 1000.0;
        state.counters["plain_all_ms"] = plainWholeJob / 1000.0;
        state.counters["all_ratio"] = plainWholeJob > 0 ? wholeJob / plainWholeJob : 0;
        state.counters["all_found"] = allFound;
        state.counters["found"] = found;
        state.counters["plain_found"] = plainFound;
        if (found != runs || plainFound != runs)
        {
            std::fprintf(stderr, "found %d, plain %d of %d\n", static_cast<int>(found), plainFound, runs);
            state.SkipWithError("an exact id was not found once");
        }
        if (allFound != n || plainAll != n || lines != std::min(7, n))
            state.SkipWithError("the whole job was not found");
    }
}
} // namespace

BENCHMARK(BM_PointSearch)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
