// The second traverse's adjustment (`adjustTrvTraverse`) over a chain of 30
// stations with three side shots a station (150 sets-of-angles results),
// closed by azimuth on a known last station, one run.
//
// "adjust_ms": the run while records go to the serial interface (status 76:
// nothing deleted or written), so that it does what the reference does:
// the job's results read, then the chain found and computed in memory.
// Beside it, plain SQLite reading the same result rows once from the same
// job file in record order (unflagged, item type 108), each blob's fields
// decoded into memory ("plain_ms", "ratio", goal within 3).
//
// "store_ms": the same run with the records written (the earlier
// adjustment deleted, 121 adjusted points with their fixed points, info and
// result), for information; it has no reference.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/services/JobRecording.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/SerialBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace
{
using ClockT = std::chrono::steady_clock;
constexpr const char* TRVBENCH_JOB = "CHAIN30";
constexpr int TRVBENCH_STATIONS = 30;
constexpr double TRVBENCH_PI = 3.14159265358979323846;

// Status 76 as the run sets it; every other status 0.
class TrvBenchStatusC : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 76 ? serial : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        if (id == 76)
            serial = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
    short serial = 0;
};
TrvBenchStatusC g_trvStatus;

FixStringT trvBenchText(const char* narrow)
{
    FixStringT s;
    s.assignNarrow(narrow);
    return s;
}

struct TrvBenchPointT
{
    double n;
    double e;
    double h;
};

double trvBenchAzimuth(const TrvBenchPointT& from, const TrvBenchPointT& to)
{
    const double a = std::atan2(to.e - from.e, to.n - from.n);
    return a < 0 ? a + 2 * TRVBENCH_PI : a;
}

void trvBenchResult(const char* station, const TrvBenchPointT& from, const char* target, const TrvBenchPointT& to,
                    double turn, bool& ok)
{
    const double hd = std::hypot(to.n - from.n, to.e - from.e);
    const double dh = to.h - from.h - 1.5 + 1.7;
    const double hz = std::fmod(trvBenchAzimuth(from, to) - turn + 4 * TRVBENCH_PI, 2 * TRVBENCH_PI);
    const double values[8] = {std::hypot(hd, dh), INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                              1.5,                1.7,            std::atan2(dh, hd), hz};
    FSRecordRefT ref;
    storeSetsResult(ref, trvBenchText(TRVBENCH_JOB), trvBenchText(target), trvBenchText(station), values);
    ok = ok && ref.isValid();
}

// The chain S0..S29 (backsight R at S0, foresight F at S29), three side
// shots a station; the known points S0, R, S29 and F. The azimuths of the
// definition out.
bool storeChain(double& firstAzimuth, double& lastAzimuth)
{
    std::vector<TrvBenchPointT> stations;
    for (int i = 0; i < TRVBENCH_STATIONS; ++i)
        stations.push_back({1000.0 + 120.0 * i + 15.0 * std::sin(i * 0.7), 2000.0 + 40.0 * std::cos(i * 1.3),
                            100.0 + 0.2 * i});
    const TrvBenchPointT r{900.0, 1950.0, 99.0};
    const TrvBenchPointT f{stations.back().n + 150.0, stations.back().e + 60.0, 104.0};
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool ok = true;
    char id[17];
    char back[17];
    char fore[17];
    for (int i = 0; i < TRVBENCH_STATIONS; ++i)
    {
        std::snprintf(id, sizeof id, "S%d", i);
        std::snprintf(back, sizeof back, "S%d", i - 1);
        std::snprintf(fore, sizeof fore, "S%d", i + 1);
        const double turn = 0.37 * i;
        trvBenchResult(id, stations[i], i == 0 ? "R" : back, i == 0 ? r : stations[i - 1], turn, ok);
        // The fore target before the side shots: at the first station the
        // first result after the backsight is taken as fore.
        trvBenchResult(id, stations[i], i == TRVBENCH_STATIONS - 1 ? "F" : fore,
                       i == TRVBENCH_STATIONS - 1 ? f : stations[i + 1], turn, ok);
        for (int k = 0; k < 3; ++k)
        {
            char shot[17];
            std::snprintf(shot, sizeof shot, "P%d_%d", i, k);
            const TrvBenchPointT p{stations[i].n + 20.0 * std::cos(k * 2.1), stations[i].e + 20.0 * std::sin(k * 2.1),
                                   stations[i].h};
            trvBenchResult(id, stations[i], shot, p, turn, ok);
        }
    }
    for (const auto& [name, p] : std::vector<std::pair<const char*, TrvBenchPointT>>{
             {"S0", stations.front()}, {"R", r}, {"S29", stations.back()}, {"F", f}})
        ok = ok && recordFixedPoint(name, TRVBENCH_JOB, p.e, p.n, p.h, "CTRL").isValid();
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    firstAzimuth = trvBenchAzimuth(stations.front(), r);
    lastAzimuth = trvBenchAzimuth(stations.back(), f);
    FSJobC record;
    record.setName(TRVBENCH_JOB);
    return ok && record.store();
}

std::string jobFileWithResults(const std::string& base)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base + "/Internal Memory/DB"))
    {
        if (entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        int n = 0;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* count = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 108", -1, &count,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW)
                n = sqlite3_column_int(count, 0);
            sqlite3_finalize(count);
        }
        sqlite3_close(db);
        if (n > 0)
            return entry.path().string();
    }
    return {};
}

struct PlainResultT
{
    std::string station;
    std::string target;
    double values[8];
};

// The job's unflagged results read once in record order and decoded: the
// type byte, stamp, application id and sub-id, station, target, 8 doubles.
std::size_t plainResults(sqlite3* db, std::vector<PlainResultT>& out)
{
    out.clear();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_object FROM fs_main WHERE fs_itemtype = 108 AND fs_flag1 = 0 ORDER BY fs_recid",
                       -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW)
    {
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(rows, 0));
        const int size = sqlite3_column_bytes(rows, 0);
        int pos = 1 + 4 + 2;
        PlainResultT r;
        const char* station = reinterpret_cast<const char*>(blob + pos);
        pos += static_cast<int>(strnlen(station, static_cast<std::size_t>(size - pos))) + 1;
        const char* target = reinterpret_cast<const char*>(blob + pos);
        pos += static_cast<int>(strnlen(target, static_cast<std::size_t>(size - pos))) + 1;
        r.station = station;
        r.target = target;
        if (pos + static_cast<int>(sizeof r.values) <= size)
            std::memcpy(r.values, blob + pos, sizeof r.values);
        out.push_back(r);
    }
    sqlite3_finalize(rows);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return out.size();
}

void BM_TrvAdjustChain30(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("trv-bench", base))
    {
        state.SkipWithError("no bench root");
        return;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_trvStatus);
    SPLMgrC::getInstance()->setSysAscii(913, TRVBENCH_JOB, SPLMgrIC::CALLER_INSIDE);
    double firstAzimuth = 0.0;
    double lastAzimuth = 0.0;
    if (!storeChain(firstAzimuth, lastAzimuth))
        state.SkipWithError("the chain was not stored");
    const std::string file = jobFileWithResults(base);
    sqlite3* plain = nullptr;
    if (file.empty() || sqlite3_open_v2(file.c_str(), &plain, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        state.SkipWithError("no job file");
    TrvWorkDataT work;
    work.reset();
    work.jobName.assignNarrow(TRVBENCH_JOB);
    work.info.setFirstStation("S0");
    work.info.setFirstBacksight("R");
    work.info.setFirstBacksightValue(firstAzimuth);
    work.info.setLastStation("S29");
    work.info.setLastForesight("F");
    work.info.setLastForesightValue(lastAzimuth);
    FSFixedPointC known;
    if (findTrvFixedPoint(work, "S0", known))
    {
        work.info.setFirstStationCoordinate1(known.getNorthing());
        work.info.setFirstStationCoordinate2(known.getEasting());
        work.info.setFirstStationCoordinate3(known.getHeight());
    }
    if (findTrvFixedPoint(work, "S29", known))
    {
        work.info.setLastStationCoordinate1(known.getNorthing());
        work.info.setLastStationCoordinate2(known.getEasting());
        work.info.setLastStationCoordinate3(known.getHeight());
    }
    double adjustMs = 0.0;
    double plainMs = 0.0;
    double storeMs = 0.0;
    bool adjusted = false;
    std::size_t rows = 0;
    std::vector<PlainResultT> read;
    for (auto _ : state)
    {
        g_trvStatus.serial = 1;
        auto from = ClockT::now();
        adjusted = adjustTrvTraverse(work);
        adjustMs = std::chrono::duration<double, std::milli>(ClockT::now() - from).count();
        from = ClockT::now();
        rows = plainResults(plain, read);
        plainMs = std::chrono::duration<double, std::milli>(ClockT::now() - from).count();
        g_trvStatus.serial = 0;
        from = ClockT::now();
        adjusted = adjustTrvTraverse(work) && adjusted;
        storeMs = std::chrono::duration<double, std::milli>(ClockT::now() - from).count();
    }
    if (!adjusted || work.result.getCount() != TRVBENCH_STATIONS || rows != TRVBENCH_STATIONS * 5u)
        state.SkipWithError("the chain was not adjusted");
    state.counters["adjust_ms"] = adjustMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = adjustMs / std::max(plainMs, 0.001);
    state.counters["store_ms"] = storeMs;
    state.counters["misclosure_mm"] = 1000.0 * std::hypot(work.result.getValue1(), work.result.getValue2());
    sqlite3_close(plain);
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_TrvAdjustChain30)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
