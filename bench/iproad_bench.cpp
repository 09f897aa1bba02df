// The intersection-point road's chainage and offset of a point
// (`RodDataC::rodChainageOffsetOfPoint`) on a road of 50 intersection points
// (202 principal points: a straight, then for each point a spiral, a curve
// and a spiral, turning right and left by turns, and the end point). The
// program reads the road's points once and keeps them until the job
// changes: 40 points up to 12 m off the axis are located, each call timed
// while the road is unchanged ("iproad_us", the median) and once more right
// after a record was written elsewhere ("after_change_us": the call reads
// the road again).
//
// Every reference of a call that reads the road is the road read once
// (`readRoadOnce`: the job's unflagged principal points in record order on
// the storage's own connection, in one read transaction, each decoded):
// "ratio" is the call after a change beside it (goal within 2). Beside the
// unchanged road, the same geometry on points held in memory ("memory_us",
// "reread_ratio" = what is left of reading the points again).
//
// The road's data on the same road (IP numbers 1 for the start, 2 to 51 for
// the curves, 52 for the end): saving one more intersection point (the
// walks that find the last point, once before and once per point written,
// and once more for the next number shown; its four points written; one
// storage transaction) beside plain SQLite doing the same walks and inserts
// in one transaction on a copy of the job file ("save_ratio", goal within
// 2); and the IP view showing IP 25 while the road is unchanged
// ("show_us") and right after a change ("show_after_change_us": its points
// and its two tangents from one read), the latter beside the road read once
// ("show_ratio", goal within 2).
//
// The cost per point of the road check and of one measurement's stake-out
// computation at 42, 402 and 4,002 principal points: BM_IpRoadCostPerPoint
// below.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodCenterSideDlgC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodEHIDlgC.h"
#include "app/programs/iproad/RodVHIDlgC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/ISResultT.h"
#include "app/storage/FSTypes.h"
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
constexpr const char* IPROADBENCH_JOB = "ROAD50";
constexpr double IPROADBENCH_STRAIGHT = 99999999.999;

class IpRoadBenchStatusC : public StatusPoolIC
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
IpRoadBenchStatusC g_iproadStatus;

struct PointT
{
    double chainage;
    int kind;
    double northing;
    double easting;
    double radius;
    int number = 0;
};

// The road laid out by marching: positions from the spiral series, arcs by
// their chords.
std::vector<PointT> layOutRoad(int ips)
{
    std::vector<PointT> points;
    double x = 0.0, y = 0.0, az = 0.3, c = 0.0;
    auto add = [&](int kind, double radius) { points.push_back({c, kind, x, y, radius}); };
    auto move = [&](double along, double side, double frame) {
        x += along * std::cos(frame) - side * std::sin(frame);
        y += along * std::sin(frame) + side * std::cos(frame);
    };
    add(0, IPROADBENCH_STRAIGHT);
    move(100, 0, az);
    c += 100;
    for (int i = 0; i < ips; ++i)
    {
        const double d = i % 2 == 0 ? 1.0 : -1.0;
        const double r = 200.0 + 20.0 * (i % 5);
        const double ls = 40.0;
        const double lc = 50.0;
        double u = 0.0, v = 0.0;
        RodDataC::rodSpiralCoordinates(ls, r, ls, u, v);
        add(2, d * IPROADBENCH_STRAIGHT);
        move(u, d * v, az);
        az += d * ls / (2.0 * r);
        c += ls;
        add(1, d * r);
        const double phi = lc / r;
        move(2.0 * r * std::sin(phi / 2.0), 0, az + d * phi / 2.0);
        az += d * phi;
        c += lc;
        add(2, d * r);
        // The exit spiral from its end, backwards.
        const double out = az + d * ls / (2.0 * r);
        const double back = out + RodDataC::ROD_PI;
        x -= u * std::cos(back) - (-d * v) * std::sin(back);
        y -= u * std::sin(back) + (-d * v) * std::cos(back);
        az = out;
        c += ls;
        add(0, IPROADBENCH_STRAIGHT);
        move(60, 0, az);
        c += 60;
    }
    add(3, IPROADBENCH_STRAIGHT);
    // IP numbers: the start 1, each curve's four points their IP's, the end
    // the last.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].number = i == 0 ? 1 : static_cast<int>((i - 1) / 4) + 2;
    return points;
}

bool storeRoad(const std::vector<PointT>& points, const char* job = IPROADBENCH_JOB)
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool ok = true;
    for (const PointT& p : points)
    {
        FSPrincipalPTC point;
        char name[32] = {};
        std::snprintf(name, sizeof name, "%.3f", p.chainage);
        point.setPointId(name);
        point.setElementKind(p.kind);
        point.setValue1(p.easting);
        point.setValue2(p.northing);
        point.setValue3(p.radius);
        point.setNumber(static_cast<std::int16_t>(p.number));
        ok = ok && point.setOwnJobName(job) && point.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    FSJobC stored;
    stored.setName(job);
    return ok && stored.store();
}

// The same search on points held in memory; its number of walks.
struct MemoryRoadC
{
    std::vector<PointT> points;
    RodDataC& data;
    double start = 0.0, end = 0.0;
    int walks = 0;

    bool find(double c, PointT& before, PointT& after)
    {
        ++walks;
        if (c < start || c > end)
            return false;
        double bestBefore = INVALID_DOUBLE, bestAfter = INVALID_DOUBLE;
        bool endTaken = false;
        for (const PointT& p : points)
        {
            if (c == end)
            {
                if (!endTaken && p.chainage == end)
                {
                    after = p;
                    endTaken = true;
                }
                else if (c - p.chainage < bestBefore)
                {
                    bestBefore = c - p.chainage;
                    before = p;
                }
                continue;
            }
            if (c - p.chainage >= 0.0 && c - p.chainage < bestBefore)
            {
                bestBefore = c - p.chainage;
                before = p;
            }
            if (p.chainage - c > 0.0 && p.chainage - c < bestAfter)
            {
                bestAfter = p.chainage - c;
                after = p;
            }
        }
        return true;
    }
    int locate(double x, double y, double& chainage)
    {
        walks = 0;
        ++walks; // the range
        start = INVALID_DOUBLE;
        end = 0.0;
        for (const PointT& p : points)
        {
            start = std::min(start, p.chainage);
            end = std::max(end, p.chainage);
        }
        ++walks; // the nearest point
        double best = INVALID_DOUBLE;
        double c = INVALID_DOUBLE;
        for (const PointT& p : points)
        {
            const double distance = RodDataC::rodDistance(x, y, p.northing, p.easting);
            if (best - distance > 0.0001)
            {
                best = distance;
                c = p.chainage;
            }
        }
        for (int step = 0; step < RodDataC::ROD_MAX_STEPS; ++step)
        {
            PointT before{}, after{};
            if (!find(c, before, after))
                return 2;
            const RodDataC::RodElementT e{before.kind, before.radius > 0.0 ? 1 : -1, before.chainage, before.northing,
                                          before.easting, std::fabs(before.radius), after.chainage, after.northing,
                                          after.easting, std::fabs(after.radius)};
            double fx = 0.0, fy = 0.0, t = 0.0;
            if (!data.evaluateRodElement(e, c, 0.0, RodDataC::ROD_HALF_PI, fx, fy, t))
                return 1;
            double b = RodDataC::rodAzimuth(fx, fy, x, y) - t;
            if (b < 0.0)
                b += RodDataC::ROD_TWO_PI;
            const double along = RodDataC::rodDistance(fx, fy, x, y) * std::cos(b);
            if (std::fabs(along) < 0.001)
            {
                chainage = c + along;
                return 0;
            }
            c += along;
        }
        return 1;
    }
};

// The reference of every call that reads the road: the job's unflagged
// principal points read once, in record order, on the storage's own
// connection (the job attached, its cache and pragmas as the program has
// them) in one read transaction, each blob decoded into the point the
// program keeps (id as chainage, kind, the three values, the number).
double readRoadOnce(const char* job, std::vector<PointT>& points)
{
    FSStorageC* storage = FSStorageC::getInstance();
    std::string alias;
    int jobId = 0;
    points.clear();
    const auto from = ClockT::now();
    storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    if (storage->getDatabase().findJob(job, FS_CONTENT_FIXPOINT, alias, jobId))
    {
        ISResultT rows;
        const std::string sql = "SELECT fs_recid, fs_object FROM " + alias +
                                ".fs_main WHERE fs_itemtype = 102 AND fs_flag1 = 0 ORDER BY fs_recid";
        for (int rc = storage->getConnection().query(sql, nullptr, rows); rc == ISConnectionC::RC_ROW;
             rc = rows.next())
        {
            int size = 0;
            const auto* blob = static_cast<const unsigned char*>(rows.getBlob(1, size));
            if (blob == nullptr || size < 2)
                continue;
            // The type byte, the name, the kind, three doubles, the number.
            char name[18] = {};
            std::strncpy(name, reinterpret_cast<const char*>(blob + 1), sizeof name - 1);
            const std::size_t at = 1 + std::strlen(name) + 1;
            PointT p{};
            double values[3] = {};
            std::int16_t number = 0;
            if (static_cast<std::size_t>(size) < at + 1 + sizeof values + sizeof number)
                continue;
            p.kind = blob[at];
            std::memcpy(values, blob + at + 1, sizeof values);
            std::memcpy(&number, blob + at + 1 + sizeof values, sizeof number);
            char* end = nullptr;
            p.chainage = std::strtod(name, &end);
            if (end == name)
                continue;
            p.easting = values[0];
            p.northing = values[1];
            p.radius = values[2];
            p.number = number;
            points.push_back(p);
        }
    }
    storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    return std::chrono::duration<double, std::micro>(ClockT::now() - from).count();
}

std::string jobFileWithPrincipalPoints(const std::string& base)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base + "/Internal Memory/DB"))
    {
        if (entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            sqlite3_close(db);
            continue;
        }
        sqlite3_stmt* count = nullptr;
        int n = 0;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 102", -1, &count, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            n = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        sqlite3_close(db);
        if (n > 0)
            return entry.path().string();
    }
    return {};
}

void BM_IpRoadChainageOffsetOfPoint(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("iproad-bench", base))
    {
        state.SkipWithError("no bench root");
        return;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_iproadStatus);
    SPLMgrC::getInstance()->setSysAscii(913, IPROADBENCH_JOB, SPLMgrIC::CALLER_INSIDE);
    const std::vector<PointT> road = layOutRoad(50);
    if (!storeRoad(road))
        state.SkipWithError("the road was not stored");

    RodDataC data;
    MemoryRoadC memory{road, data};
    // Points along the road, up to 12 m off the axis.
    std::vector<std::pair<double, double>> targets;
    const double length = road.back().chainage;
    for (int i = 0; i < 40; ++i)
    {
        double x = 0.0, y = 0.0, t = 0.0;
        data.rodPointAtChainage(5.0 + (length - 10.0) * i / 39.0, -12.0 + 0.6 * i, RodDataC::ROD_HALF_PI, x, y, t);
        targets.emplace_back(x, y);
    }
    std::vector<double> measured, changed, reference, held;
    std::vector<PointT> kept;
    int located = 0;
    int scratch = 0;
    for (auto _ : state)
    {
        for (const auto& [x, y] : targets)
        {
            auto from = ClockT::now();
            int result = data.rodChainageOffsetOfPoint(x, y);
            measured.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
            located += result == 0 ? 1 : 0;
            double chainage = 0.0;
            from = ClockT::now();
            memory.locate(x, y, chainage);
            held.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
            benchmark::DoNotOptimize(chainage);
            reference.push_back(readRoadOnce(IPROADBENCH_JOB, kept));
            // A record written elsewhere (not timed): the call reads the
            // road again.
            FSPrincipalPTC other;
            char name[32] = {};
            std::snprintf(name, sizeof name, "%d", ++scratch);
            other.setPointId(name);
            if (!other.setOwnJobName("SCRATCH") || !other.store())
                state.SkipWithError("no record written");
            from = ClockT::now();
            result = data.rodChainageOffsetOfPoint(x, y);
            changed.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
            located += result == 0 ? 1 : 0;
        }
    }
    if (located != 2 * static_cast<int>(targets.size()) || kept.size() != road.size())
        state.SkipWithError("not every point was located, or the reference did not read the road");
    const double iproad = benchsupport::median(measured);
    const double afterChange = benchsupport::median(changed);
    state.counters["iproad_us"] = iproad;
    state.counters["after_change_us"] = afterChange;
    state.counters["plain_us"] = benchsupport::median(reference);
    state.counters["ratio"] = afterChange / std::max(benchsupport::median(reference), 0.001);
    state.counters["memory_us"] = benchsupport::median(held);
    state.counters["reread_ratio"] = iproad / std::max(benchsupport::median(held), 0.001);
    state.counters["points"] = static_cast<double>(road.size());
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_IpRoadChainageOffsetOfPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

// Plain SQLite on a copy of the job file, attached to an in-memory main
// database with the jobs' cache and safety level as the storage holds it.
struct PlainRoadT
{
    sqlite3* db = nullptr;
    sqlite3_stmt* walk = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::vector<unsigned char> blob;

    bool open(const std::string& file)
    {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK)
            return false;
        const std::string setup = "ATTACH '" + file + "' AS road; PRAGMA road.cache_size=" +
                                  std::to_string(ISDatabaseC::JOB_CACHE_PAGES) +
                                  "; PRAGMA synchronous=1; PRAGMA road.synchronous=1; PRAGMA temp_store=2;";
        if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db,
                               "SELECT fs_recid, fs_object FROM road.fs_main WHERE fs_itemtype = 102 AND "
                               "fs_flag1 = 0 ORDER BY fs_recid",
                               -1, &walk, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "INSERT INTO road.fs_main VALUES ( NULL, 102, ?, 0, ? )", -1, &insert,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM road.fs_main WHERE fs_recid > ?", -1, &remove, nullptr) != SQLITE_OK)
            return false;
        // A principal point's bytes, as stored.
        if (sqlite3_step(walk) != SQLITE_ROW)
            return false;
        const auto* first = static_cast<const unsigned char*>(sqlite3_column_blob(walk, 1));
        blob.assign(first, first + sqlite3_column_bytes(walk, 1));
        sqlite3_reset(walk);
        return true;
    }
    // One walk: the largest chainage and the last row id.
    double walkOnce(sqlite3_int64& last)
    {
        double best = -1.0;
        while (sqlite3_step(walk) == SQLITE_ROW)
        {
            last = sqlite3_column_int64(walk, 0);
            const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(walk, 1));
            if (b == nullptr || sqlite3_column_bytes(walk, 1) < 2)
                continue;
            char name[18] = {};
            std::strncpy(name, reinterpret_cast<const char*>(b + 1), sizeof name - 1);
            best = std::max(best, std::strtod(name, nullptr));
        }
        sqlite3_reset(walk);
        return best;
    }
    void close()
    {
        sqlite3_finalize(walk);
        sqlite3_finalize(insert);
        sqlite3_finalize(remove);
        sqlite3_close(db);
    }
};

bool setUpRoadBench(benchmark::State& state, std::string& base, std::string& copy)
{
    plat::setDebugOutputEnabled(false);
    if (!benchsupport::makeBenchRoot("iproad-data-bench", base))
    {
        state.SkipWithError("no bench root");
        return false;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_iproadStatus);
    SPLMgrC::getInstance()->setSysAscii(913, IPROADBENCH_JOB, SPLMgrIC::CALLER_INSIDE);
    if (!storeRoad(layOutRoad(50)))
    {
        state.SkipWithError("the road was not stored");
        return false;
    }
    const std::string file = jobFileWithPrincipalPoints(base);
    copy = base + "/plain-copy.db";
    std::error_code ec;
    if (file.empty() || !std::filesystem::copy_file(file, copy, ec))
    {
        state.SkipWithError("no job file");
        return false;
    }
    return true;
}

void tearDownRoadBench(const std::string& base)
{
    FSStorageC::destroyInstance();
    StatusPoolIC::install(nullptr);
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}

void BM_IpRoadSaveIntersectionPoint(benchmark::State& state)
{
    std::string base, copy;
    if (!setUpRoadBench(state, base, copy))
        return;
    PlainRoadT plain;
    if (!plain.open(copy))
    {
        state.SkipWithError("no reference");
        return;
    }
    std::vector<double> measured, reference;
    {
        RodEHIDlgC entry(nullptr);
        const std::vector<PointT> road = layOutRoad(50);
        const PointT& end = road.back();
        for (auto _ : state)
        {
            for (int round = 0; round < 20; ++round)
            {
                // The next IP 300 m on, turning by 0.4 with radius 250 and
                // spirals of 40.
                entry.m_chainage = end.chainage + 300.0;
                entry.m_first = end.northing + 300.0;
                entry.m_second = end.easting + 10.0;
                entry.m_deflection = 0.4;
                entry.m_radius = 250.0;
                entry.m_spiral = 40.0;
                auto from = ClockT::now();
                const bool saved = entry.saveIntersectionPoint();
                measured.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                if (!saved)
                {
                    state.SkipWithError("not saved");
                    break;
                }
                // Back to the road of 50 (not timed).
                {
                    FSPrincipalPtIteratorC points;
                    points.setWrapAround(false);
                    std::vector<FSRecordRefT> added;
                    for (bool on = points.open(IPROADBENCH_JOB, "*"); on; on = points.next())
                    {
                        FSRecordRefT ref;
                        points.getCurrentRef(ref);
                        FSPrincipalPTC p;
                        if (p.load(ref) && p.getNumber() == 53)
                            added.push_back(ref);
                    }
                    for (const FSRecordRefT& ref : added)
                        FSStorageC::getInstance()->deleteRow(ref, 102);
                }
                // The reference: six walks and four inserts in one transaction.
                from = ClockT::now();
                sqlite3_exec(plain.db, "BEGIN", nullptr, nullptr, nullptr);
                sqlite3_int64 last = 0;
                double chainage = plain.walkOnce(last);
                for (int p = 0; p < 4; ++p)
                {
                    chainage = plain.walkOnce(last) + 10.0;
                    char name[32];
                    std::snprintf(name, sizeof name, "%.3f", chainage);
                    sqlite3_bind_text(plain.insert, 1, name, -1, SQLITE_TRANSIENT);
                    sqlite3_bind_blob(plain.insert, 2, plain.blob.data(), static_cast<int>(plain.blob.size()),
                                      SQLITE_TRANSIENT);
                    sqlite3_step(plain.insert);
                    sqlite3_reset(plain.insert);
                }
                plain.walkOnce(last);
                sqlite3_exec(plain.db, "COMMIT", nullptr, nullptr, nullptr);
                reference.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                benchmark::DoNotOptimize(chainage);
                // Back to the road of 50 (not timed).
                sqlite3_int64 keep = 0;
                {
                    sqlite3_stmt* q = nullptr;
                    sqlite3_prepare_v2(plain.db, "SELECT max(fs_recid) - 4 FROM road.fs_main", -1, &q, nullptr);
                    if (sqlite3_step(q) == SQLITE_ROW)
                        keep = sqlite3_column_int64(q, 0);
                    sqlite3_finalize(q);
                }
                sqlite3_bind_int64(plain.remove, 1, keep);
                sqlite3_step(plain.remove);
                sqlite3_reset(plain.remove);
            }
        }
    }
    const double ours = benchsupport::median(measured);
    state.counters["save_us"] = ours;
    state.counters["plain_us"] = benchsupport::median(reference);
    state.counters["save_ratio"] = ours / std::max(benchsupport::median(reference), 0.001);
    plain.close();
    tearDownRoadBench(base);
}
BENCHMARK(BM_IpRoadSaveIntersectionPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IpRoadShowIntersectionPoint(benchmark::State& state)
{
    std::string base, copy;
    if (!setUpRoadBench(state, base, copy))
        return;
    std::vector<double> measured, changed, reference;
    std::vector<PointT> kept;
    {
        RodApplC application;
        RodVHIDlgC view(&application);
        while (view.getCurrentIp() < 25 && view.getCurrentIp() > 0)
            view.step(+1);
        if (view.getCurrentIp() != 25)
            state.SkipWithError("IP 25 not reached");
        for (auto _ : state)
        {
            for (int round = 0; round < 40; ++round)
            {
                auto from = ClockT::now();
                view.showCurrentIp();
                measured.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                benchmark::DoNotOptimize(view.m_first);
                reference.push_back(readRoadOnce(IPROADBENCH_JOB, kept));
                // A record written elsewhere (not timed): the view reads the
                // road again.
                FSPrincipalPTC other;
                char name[32] = {};
                std::snprintf(name, sizeof name, "%d", round + 1);
                other.setPointId(name);
                if (!other.setOwnJobName("SCRATCH") || !other.store())
                    state.SkipWithError("no record written");
                from = ClockT::now();
                view.showCurrentIp();
                changed.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                benchmark::DoNotOptimize(view.m_first);
            }
        }
    }
    if (kept.size() != layOutRoad(50).size())
        state.SkipWithError("the reference did not read the road");
    const double ours = benchsupport::median(measured);
    const double afterChange = benchsupport::median(changed);
    state.counters["show_us"] = ours;
    state.counters["show_after_change_us"] = afterChange;
    state.counters["plain_us"] = benchsupport::median(reference);
    state.counters["show_ratio"] = afterChange / std::max(benchsupport::median(reference), 0.001);
    tearDownRoadBench(base);
}
BENCHMARK(BM_IpRoadShowIntersectionPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

// The cost per point on roads of 10, 100 and 1,000 intersection points (42,
// 402 and 4,002 principal points), the sizes by turns in each round:
// - the road check (`rodCheckRoad`) of data that has not read the road yet
//   (as after any change of the job), beside the road read once
//   ("check_read_ratio" at 4,002 points, goal within 3);
// - one measurement's stake-out computation (`RodCenterSideDlgC::compute`)
//   while the road is unchanged, and the first one after a change of the job
//   (a record written elsewhere), which reads the road again
//   ("stake_after_change_read_ratio" beside the road read once, goal within
//   2, as for the single size before);
// each as the median microseconds over the points; "*_point_ratio" is the
// cost per point at 4,002 points over that at 42 (goal within 1.5).
void BM_IpRoadCostPerPoint(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("iproad-size-bench", base))
    {
        state.SkipWithError("no bench root");
        return;
    }
    plat::createDirectoryTree(u"\\Internal Memory\\DB");
    FSMgrC::getInstance();
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    SPLMgrIC::install(SPLMgrC::getInstance());
    StatusPoolIC::install(&g_iproadStatus);
    struct SizeT
    {
        int ips;
        const char* job;
        std::vector<PointT> road;
        std::vector<double> check, read, stake, changed;
    };
    SizeT sizes[] = {{10, "ROAD10", {}, {}, {}, {}, {}},
                     {100, "ROAD100", {}, {}, {}, {}, {}},
                     {1000, "ROAD1000", {}, {}, {}, {}, {}}};
    for (SizeT& size : sizes)
    {
        size.road = layOutRoad(size.ips);
        if (!storeRoad(size.road, size.job))
        {
            state.SkipWithError("a road was not stored");
            return;
        }
    }
    constexpr int ROUNDS = 5;
    constexpr int MEASUREMENTS = 20;
    std::vector<PointT> kept;
    double sink = 0.0;
    int scratch = 0;
    bool same = true;
    int located = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < ROUNDS; ++round)
        {
            for (SizeT& size : sizes)
            {
                SPLMgrC::getInstance()->setSysAscii(913, size.job, SPLMgrIC::CALLER_INSIDE);
                {
                    RodDataC data;
                    double brk = 0.0, length = 0.0;
                    auto from = ClockT::now();
                    data.rodCheckRoad(brk, length);
                    size.check.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                    sink += brk + length;
                }
                size.read.push_back(readRoadOnce(size.job, kept));
                same = same && kept.size() == size.road.size();
                RodApplC application;
                RodDataC& data = application.getData();
                RodCenterSideDlgC stake(&application);
                data.m_stationNorthing = size.road[0].northing;
                data.m_stationEasting = size.road[0].easting;
                data.m_horizontalAngle = 0.3;
                data.m_verticalAngle = 1.5;
                data.m_offset = 2.5;
                const double roadLength = size.road.back().chainage;
                for (int i = 0; i < MEASUREMENTS; ++i)
                {
                    const double c = 5.0 + (roadLength - 10.0) * i / (MEASUREMENTS - 1);
                    double x = 0.0, y = 0.0, t = 0.0;
                    data.rodPointAtChainage(c + 0.4, 1.8, RodDataC::ROD_HALF_PI, x, y, t);
                    data.m_stakeChainage = c;
                    data.m_targetNorthing = x;
                    data.m_targetEasting = y;
                    data.m_targetHeight = 10.0;
                    auto from = ClockT::now();
                    stake.compute();
                    size.stake.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                    located += isValidDouble(stake.m_locatedChainage) && isValidDouble(stake.m_along) ? 1 : 0;
                    // A record written elsewhere (not timed): the next
                    // computation reads the road again.
                    FSPrincipalPTC other;
                    char name[32] = {};
                    std::snprintf(name, sizeof name, "%d", ++scratch);
                    other.setPointId(name);
                    if (!other.setOwnJobName("SCRATCH") || !other.store())
                        same = false;
                    from = ClockT::now();
                    stake.compute();
                    size.changed.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - from).count());
                    benchmark::DoNotOptimize(stake.m_turn);
                }
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    if (!same)
        state.SkipWithError("the reference did not read the road");
    if (located != 3 * ROUNDS * MEASUREMENTS)
        state.SkipWithError("not every target was located");
    const SizeT& small = sizes[0];
    const SizeT& large = sizes[2];
    auto perPoint = [](const std::vector<double>& v, const SizeT& size) {
        return benchsupport::median(v) / static_cast<double>(size.road.size());
    };
    for (const SizeT& size : sizes)
    {
        const std::string n = std::to_string(size.road.size());
        state.counters["check_us_" + n] = benchsupport::median(size.check);
        state.counters["read_us_" + n] = benchsupport::median(size.read);
        state.counters["stake_us_" + n] = benchsupport::median(size.stake);
        state.counters["stake_after_change_us_" + n] = benchsupport::median(size.changed);
        state.counters["stake_after_change_read_ratio_" + n] =
            benchsupport::median(size.changed) / std::max(benchsupport::median(size.read), 0.001);
    }
    state.counters["check_point_ratio"] = perPoint(large.check, large) / perPoint(small.check, small);
    state.counters["stake_point_ratio"] = perPoint(large.stake, large) / perPoint(small.stake, small);
    state.counters["stake_after_change_point_ratio"] =
        perPoint(large.changed, large) / perPoint(small.changed, small);
    state.counters["check_read_ratio"] =
        benchsupport::median(large.check) / std::max(benchsupport::median(large.read), 0.001);
    tearDownRoadBench(base);
}
BENCHMARK(BM_IpRoadCostPerPoint)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
