// The second traverse's adjustment (`adjustTrvTraverse`) of chains of 10,
// 100 and 1,000 stations, each in a job of its own with three side shots a
// station (five sets-of-angles results a station), closed by azimuth on a
// known last station. Every round runs each size's four sides one after
// the other (the order turned round every round); the figures are medians
// over the rounds, in one run.
//
// - "compute": the run while records go to the serial interface (status
//   76: nothing deleted or written): the job's results read, the chain
//   found and computed in memory. Beside it "read": plain SQLite reading
//   the same result rows once from the job's points file in record order
//   (unflagged, item type 108), each blob's fields decoded ("read_ratio_N",
//   goal within 3).
// - "run": the same run with its records written in one transaction (the
//   earlier adjustment deleted, every adjusted point with its fixed point,
//   info and result). "store" is its part beyond "compute" in the same
//   round: finding and deleting the earlier records, the job's fixed points
//   read, the inserts and the commit. Beside it "plain": plain SQLite on
//   the job's own points file (its schema, indexes and counting trigger),
//   with the pragmas and statement the job storage uses for it (synchronous
//   1, temporary storage in memory, the job's cache and the larger one
//   while a transaction inserts), a connection kept open as the storage's
//   is, in one transaction: the earlier adjustment's rows found and deleted
//   by row id, then the same rows the program writes inserted (captured
//   from a run). The two sides replace each other's rows, so each round
//   starts from a job of the same size ("store_ratio_N", goal within 2).
// - Cost per station: "compute_us_st_N" and "run_us_st_N"; the growth
//   from 10 to 1,000 stations ("compute_growth", "run_growth", goal within
//   1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/services/JobRecording.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/ISDatabaseC.h"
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
constexpr double TRVBENCH_PI = 3.14159265358979323846;
constexpr int TRVBENCH_SIZES[] = {10, 100, 1000};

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

void trvBenchResult(const std::string& job, const char* station, const TrvBenchPointT& from, const char* target,
                    const TrvBenchPointT& to, double turn, bool& ok)
{
    const double hd = std::hypot(to.n - from.n, to.e - from.e);
    const double dh = to.h - from.h - 1.5 + 1.7;
    const double hz = std::fmod(trvBenchAzimuth(from, to) - turn + 4 * TRVBENCH_PI, 2 * TRVBENCH_PI);
    const double values[8] = {std::hypot(hd, dh), INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                              1.5,                1.7,            std::atan2(dh, hd), hz};
    FSRecordRefT ref;
    storeSetsResult(ref, trvBenchText(job.c_str()), trvBenchText(target), trvBenchText(station), values);
    ok = ok && ref.isValid();
}

// The chain S0..S(n-1) (backsight R at S0, foresight F at the last), three
// side shots a station; the known points S0, R, the last station and F.
// The working data of its definition out.
bool storeChain(const std::string& job, int count, TrvWorkDataT& work)
{
    std::vector<TrvBenchPointT> stations;
    for (int i = 0; i < count; ++i)
        stations.push_back({1000.0 + 120.0 * i + 15.0 * std::sin(i * 0.7), 2000.0 + 40.0 * std::cos(i * 1.3),
                            100.0 + 0.2 * std::sin(i * 0.1)});
    const TrvBenchPointT r{900.0, 1950.0, 99.0};
    const TrvBenchPointT f{stations.back().n + 150.0, stations.back().e + 60.0, 104.0};
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool ok = true;
    char id[17];
    char back[17];
    char fore[17];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(id, sizeof id, "S%d", i);
        std::snprintf(back, sizeof back, "S%d", i - 1);
        std::snprintf(fore, sizeof fore, "S%d", i + 1);
        const double turn = 0.37 * i;
        trvBenchResult(job, id, stations[i], i == 0 ? "R" : back, i == 0 ? r : stations[i - 1], turn, ok);
        // The fore target before the side shots: at the first station the
        // first result after the backsight is taken as fore.
        trvBenchResult(job, id, stations[i], i == count - 1 ? "F" : fore, i == count - 1 ? f : stations[i + 1],
                       turn, ok);
        for (int k = 0; k < 3; ++k)
        {
            char shot[17];
            std::snprintf(shot, sizeof shot, "P%d_%d", i, k);
            const TrvBenchPointT p{stations[i].n + 20.0 * std::cos(k * 2.1), stations[i].e + 20.0 * std::sin(k * 2.1),
                                   stations[i].h};
            trvBenchResult(job, id, stations[i], shot, p, turn, ok);
        }
    }
    const std::string last = "S" + std::to_string(count - 1);
    for (const auto& [name, p] : std::vector<std::pair<std::string, TrvBenchPointT>>{
             {"S0", stations.front()}, {"R", r}, {last, stations.back()}, {"F", f}})
        ok = ok && recordFixedPoint(name.c_str(), job.c_str(), p.e, p.n, p.h, "CTRL").isValid();
    ok = FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT) && ok;
    FSJobC record;
    record.setName(job.c_str());
    work.reset();
    work.jobName.assignNarrow(job.c_str());
    work.info.setFirstStation("S0");
    work.info.setFirstBacksight("R");
    work.info.setFirstBacksightValue(trvBenchAzimuth(stations.front(), r));
    work.info.setLastStation(last.c_str());
    work.info.setLastForesight("F");
    work.info.setLastForesightValue(trvBenchAzimuth(stations.back(), f));
    FSFixedPointC known;
    if (!findTrvFixedPoint(work, "S0", known))
        return false;
    work.info.setFirstStationCoordinate1(known.getNorthing());
    work.info.setFirstStationCoordinate2(known.getEasting());
    work.info.setFirstStationCoordinate3(known.getHeight());
    if (!findTrvFixedPoint(work, last.c_str(), known))
        return false;
    work.info.setLastStationCoordinate1(known.getNorthing());
    work.info.setLastStationCoordinate2(known.getEasting());
    work.info.setLastStationCoordinate3(known.getHeight());
    return ok && record.store();
}

// The file of the job's records of the content type, as the storage has it
// attached.
std::string jobFile(const std::string& job, int contentType)
{
    FSStorageC* storage = FSStorageC::getInstance();
    std::string alias;
    int jobId = 0;
    if (storage->getDatabase().lookupJob(job, contentType, alias, jobId) != ISDatabaseC::LOOKUP_OK)
        return {};
    ISResultT result;
    ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
    if (storage->getConnection().query("SELECT file FROM pragma_database_list WHERE name=?", &values, result) !=
        ISConnectionC::RC_ROW)
        return {};
    return result.getText(0) != nullptr ? result.getText(0) : "";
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

// The rows of an adjustment as the points file holds them: the traverse's
// info, adjustment and result records and the fixed points it wrote (its
// code in the blob).
constexpr const char* TRVBENCH_OWN_ROWS =
    "fs_itemtype IN (99, 100, 101) OR (fs_itemtype = 18 AND instr(fs_object, CAST('TraversAdjust' AS BLOB)) > 0)";

struct PlainRowT
{
    int itemType;
    std::string textId;
    int flag;
    std::vector<unsigned char> blob;
};

// Plain SQLite storing an adjustment into the points file: the earlier
// one's rows found and deleted, the captured rows inserted, one
// transaction.
class TrvPlainStoreC
{
public:
    explicit TrvPlainStoreC(const std::string& file)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        // The job's pragmas as the storage sets them.
        sqlite3_exec(m_db,
                     ("PRAGMA synchronous=1; PRAGMA temp_store=2; PRAGMA cache_size=" +
                      std::to_string(ISDatabaseC::JOB_CACHE_PAGES))
                         .c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, (std::string("SELECT fs_recid FROM fs_main WHERE ") + TRVBENCH_OWN_ROWS).c_str(), -1,
                           &m_find, nullptr);
        sqlite3_prepare_v2(m_db, "DELETE FROM fs_main WHERE fs_recid=?", -1, &m_delete, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT OR FAIL INTO fs_main VALUES( NULL, ?, ?, ?, ? )", -1, &m_insert, nullptr);
    }
    ~TrvPlainStoreC()
    {
        sqlite3_finalize(m_find);
        sqlite3_finalize(m_delete);
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    TrvPlainStoreC(const TrvPlainStoreC&) = delete;
    TrvPlainStoreC& operator=(const TrvPlainStoreC&) = delete;

    bool isReady() const { return m_insert != nullptr; }

    // The rows an adjustment consists of, in record order (read from a
    // program's run, untimed).
    bool capture()
    {
        m_rows.clear();
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               (std::string("SELECT fs_itemtype, ifnull(fs_textid, ''), fs_flag1, fs_object FROM "
                                            "fs_main WHERE ") +
                                TRVBENCH_OWN_ROWS + " ORDER BY fs_recid")
                                   .c_str(),
                               -1, &rows, nullptr) != SQLITE_OK)
            return false;
        while (sqlite3_step(rows) == SQLITE_ROW)
        {
            PlainRowT row;
            row.itemType = sqlite3_column_int(rows, 0);
            row.textId = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
            row.flag = sqlite3_column_int(rows, 2);
            const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(rows, 3));
            row.blob.assign(blob, blob + sqlite3_column_bytes(rows, 3));
            m_rows.push_back(std::move(row));
        }
        sqlite3_finalize(rows);
        return !m_rows.empty();
    }
    std::size_t rowCount() const { return m_rows.size(); }

    // The store; the rows deleted and inserted out.
    bool store(std::size_t& deleted, std::size_t& inserted)
    {
        deleted = 0;
        inserted = 0;
        // The storage's cache for this job again at the next BEGIN, the
        // larger one at the first insert of a transaction.
        sqlite3_exec(m_db, ("PRAGMA cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES)).c_str(), nullptr,
                     nullptr, nullptr);
        if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        {
            m_error = sqlite3_errmsg(m_db);
            return false;
        }
        m_found.clear();
        while (sqlite3_step(m_find) == SQLITE_ROW)
            m_found.push_back(sqlite3_column_int64(m_find, 0));
        sqlite3_reset(m_find);
        bool ok = true;
        for (sqlite3_int64 row : m_found)
        {
            sqlite3_bind_int64(m_delete, 1, row);
            ok = sqlite3_step(m_delete) == SQLITE_DONE && ok;
            sqlite3_reset(m_delete);
            ++deleted;
        }
        sqlite3_exec(m_db, ("PRAGMA cache_size=" + std::to_string(FSStorageC::BULK_CACHE_PAGES)).c_str(), nullptr,
                     nullptr, nullptr);
        for (const PlainRowT& row : m_rows)
        {
            sqlite3_bind_int(m_insert, 1, row.itemType);
            sqlite3_bind_text(m_insert, 2, row.textId.c_str(), static_cast<int>(row.textId.size()), SQLITE_STATIC);
            sqlite3_bind_int(m_insert, 3, row.flag);
            sqlite3_bind_blob(m_insert, 4, row.blob.data(), static_cast<int>(row.blob.size()), SQLITE_STATIC);
            ok = sqlite3_step(m_insert) == SQLITE_DONE && ok;
            sqlite3_reset(m_insert);
            ++inserted;
        }
        if (!ok)
            m_error = sqlite3_errmsg(m_db);
        return sqlite3_exec(m_db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }
    const std::string& lastError() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_find = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::vector<PlainRowT> m_rows;
    std::vector<sqlite3_int64> m_found;
    std::string m_error;
};

struct TrvBenchSizeT
{
    int stations = 0;
    TrvWorkDataT work;
    sqlite3* results = nullptr;
    std::unique_ptr<TrvPlainStoreC> plain;
    std::vector<double> compute;
    std::vector<double> read;
    std::vector<double> run;
    std::vector<double> store;
    std::vector<double> plainStore;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double msSince(ClockT::time_point from)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - from).count();
}

void BM_TrvAdjustBySize(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int rounds = brief ? 1 : 9;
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
    std::vector<TrvBenchSizeT> sizes;
    bool ok = true;
    for (int stations : TRVBENCH_SIZES)
    {
        TrvBenchSizeT size;
        size.stations = stations;
        const std::string job = "TRV" + std::to_string(stations);
        SPLMgrC::getInstance()->setSysAscii(913, job.c_str(), SPLMgrIC::CALLER_INSIDE);
        ok = storeChain(job, stations, size.work) && ok;
        // A first run: each side then replaces an adjustment of the same size.
        g_trvStatus.serial = 0;
        ok = adjustTrvTraverse(size.work) && ok;
        // The results, the adjustment and the fixed points are records of
        // the job's points file.
        const std::string pointsFile = jobFile(job, FS_CONTENT_FIXPOINT);
        const std::string& resultsFile = pointsFile;
        ok = ok && !resultsFile.empty() && !pointsFile.empty() &&
             sqlite3_open_v2(resultsFile.c_str(), &size.results, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
        size.plain = std::make_unique<TrvPlainStoreC>(pointsFile);
        ok = ok && size.plain->isReady() && size.plain->capture();
        sizes.push_back(std::move(size));
    }
    if (!ok)
        state.SkipWithError("the chains were not stored");
    bool same = ok;
    std::string failed;
    std::vector<PlainResultT> read;
    for (auto _ : state)
    {
        for (int round = 0; round < rounds && same; ++round)
            for (TrvBenchSizeT& size : sizes)
            {
                // The order turned round every round.
                for (int step = 0; step < 4; ++step)
                {
                    const int side = round % 2 == 0 ? step : 3 - step;
                    const auto from = ClockT::now();
                    switch (side)
                    {
                    case 0:
                        g_trvStatus.serial = 1;
                        if (!adjustTrvTraverse(size.work))
                        {
                            failed = "compute of " + std::to_string(size.stations);
                            same = false;
                        }
                        size.compute.push_back(msSince(from));
                        g_trvStatus.serial = 0;
                        break;
                    case 1:
                        if (plainResults(size.results, read) != static_cast<std::size_t>(size.stations) * 5)
                        {
                            failed = "read of " + std::to_string(size.stations) + ": " + std::to_string(read.size()) +
                                     " " + sqlite3_errmsg(size.results);
                            same = false;
                        }
                        size.read.push_back(msSince(from));
                        break;
                    case 2:
                        if (!adjustTrvTraverse(size.work))
                        {
                            failed = "run of " + std::to_string(size.stations);
                            same = false;
                        }
                        size.run.push_back(msSince(from));
                        break;
                    default:
                    {
                        std::size_t deleted = 0;
                        std::size_t inserted = 0;
                        const bool stored = size.plain->store(deleted, inserted);
                        size.plainStore.push_back(msSince(from));
                        if (!stored || deleted != size.plain->rowCount() || inserted != size.plain->rowCount())
                        {
                            failed = "plain store of " + std::to_string(size.stations) + ": " +
                                     size.plain->lastError() + ", deleted " + std::to_string(deleted) + " of " +
                                     std::to_string(size.plain->rowCount());
                            same = false;
                        }
                        break;
                    }
                    }
                }
                size.store.push_back(size.run.back() - size.compute.back());
            }
    }
    if (!same)
        state.SkipWithError(("a side did not do its work: " + failed).c_str());
    for (const TrvBenchSizeT& size : sizes)
    {
        if (size.work.result.getCount() != size.stations)
            state.SkipWithError("a chain was not adjusted");
        const std::string n = std::to_string(size.stations);
        const double compute = median(size.compute);
        const double run = median(size.run);
        const double store = median(size.store);
        const double plain = median(size.plainStore);
        state.counters["compute_ms_" + n] = compute;
        state.counters["read_ratio_" + n] = compute / std::max(median(size.read), 0.001);
        state.counters["run_ms_" + n] = run;
        state.counters["store_ms_" + n] = store;
        state.counters["plain_ms_" + n] = plain;
        state.counters["store_ratio_" + n] = store / std::max(plain, 0.001);
        state.counters["compute_us_st_" + n] = 1000.0 * compute / size.stations;
        state.counters["run_us_st_" + n] = 1000.0 * run / size.stations;
        state.counters["rows_" + n] = static_cast<double>(size.plain->rowCount());
    }
    const TrvBenchSizeT& small = sizes.front();
    const TrvBenchSizeT& large = sizes.back();
    state.counters["compute_growth"] = (median(large.compute) / large.stations) /
                                       std::max(median(small.compute) / small.stations, 1e-9);
    state.counters["run_growth"] =
        (median(large.run) / large.stations) / std::max(median(small.run) / small.stations, 1e-9);
    state.counters["misclosure_mm"] = 1000.0 * std::hypot(small.work.result.getValue1(), small.work.result.getValue2());
    for (TrvBenchSizeT& size : sizes)
    {
        size.plain.reset();
        sqlite3_close(size.results);
    }
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_TrvAdjustBySize)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
