// The traverse station's means over ten BFFB sets (40 stored measurements
// with distances, on the simulated instrument's job "Bench") beside plain
// SQLite reading those 40 rows by row id from the same job file, inside one
// read transaction, with the job file's pragmas, on a connection of its own
// warmed the same way. Both sides read each row once; the means also decode
// each blob and reduce it (the station and corrections it links to are
// read once and kept). "ratio" is the means' median over the reference's.
// The underground tolerance sets' load beside plain SQLite's look-ups of the
// same rows follows at the end.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraMeasureDlgC.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/ISDatabaseC.h"
#include <filesystem>
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraStationObservationsC.h"
#include "app/programs/traverse/traverse/TraStationResultT.h"
#include "app/programs/traverse/traverse/TraverseAdjust.h"
#include "app/programs/traverse/traverse/TraverseCalc.h"
#include "app/programs/traverse/undergroundsets/TolSetListT.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTolTraverseC.h"
#include "bench/support/SimBenchSupport.h"

namespace
{
constexpr int TRAVERSE_BENCH_SETS = 10;

// The 40 rows read with plain SQLite, each blob's bytes summed so the read
// is not optimised away.
class TraversePlainReadC
{
public:
    TraversePlainReadC(const std::string& file, const std::vector<FSRecordRefT>& refs)
    {
        for (const FSRecordRefT& ref : refs)
            m_rows.push_back(ref.rowId());
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(m_db, "PRAGMA cache_size=170", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT fs_itemtype, fs_object FROM fs_main WHERE fs_recid=?", -1, &m_select,
                           nullptr);
    }
    ~TraversePlainReadC()
    {
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }
    TraversePlainReadC(const TraversePlainReadC&) = delete;
    TraversePlainReadC& operator=(const TraversePlainReadC&) = delete;

    bool ready() const { return m_select != nullptr; }
    long long read()
    {
        long long sum = 0;
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        for (std::int32_t row : m_rows)
        {
            sqlite3_bind_int(m_select, 1, row);
            if (sqlite3_step(m_select) == SQLITE_ROW)
            {
                const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(m_select, 1));
                const int size = sqlite3_column_bytes(m_select, 1);
                for (int i = 0; i < size; ++i)
                    sum += blob[i];
            }
            sqlite3_reset(m_select);
        }
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return sum;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    std::vector<std::int32_t> m_rows;
};

void BM_TraverseMeansBesidePlainRead(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 300;
    std::vector<double> means;
    std::vector<double> plain;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-traverse-bench");
        FSMeasurementC first;
        const std::string failed = rig.up() ? simbench::recordBenchJob(1, first) : "the simulated instrument did not come up";
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }
        // Ten BFFB sets: backsight 0.5 and 0.5 + pi, foresight 2.0 and
        // 2.0 + pi, each a copy of the recorded measurement (its distance,
        // station and corrections).
        TraStationObservationsC station(TRA_ORDER_BFFB, TRAVERSE_BENCH_SETS, 0.001, false, true);
        std::vector<FSRecordRefT> refs;
        for (int set = 0; set < TRAVERSE_BENCH_SETS; ++set)
            for (double hz : {0.5, 2.0, 2.0 + 3.14159265358979, 0.5 + 3.14159265358979})
            {
                FSMeasurementC copy;
                copy.load(first.getRecordRef());
                copy.setHz(hz + set * 1e-6);
                copy.store();
                refs.push_back(copy.getRecordRef());
                station.record();
            }
        if (!station.isComplete())
        {
            state.SkipWithError("the station did not complete its sets");
            break;
        }
        TraversePlainReadC reference(rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1),
                                     refs);
        if (!reference.ready())
        {
            state.SkipWithError("the job file did not open with plain SQLite");
            break;
        }
        TraStationResultT result;
        long long sink = reference.read();
        station.computeMeans(&result);
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            station.computeMeans(&result);
            means.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            sink += reference.read();
            plain.push_back(simbench::microsSince(start));
        }
        benchmark::DoNotOptimize(sink);
        state.counters["angle_rad"] = result.angle;
        state.counters["backsight_m"] = result.backsightDistance;
    }
    const double meansUs = benchsupport::median(means);
    const double plainUs = benchsupport::median(plain);
    state.counters["means_median_us"] = meansUs;
    state.counters["plain_read_median_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? meansUs / plainUs : 0.0;
}
} // namespace

BENCHMARK(BM_TraverseMeansBesidePlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace
{
constexpr int TRAVERSE_BENCH_STATIONS = 200;
constexpr int TRAVERSE_BENCH_SHOTS_PER_STATION = 5;

// The rows the computation reads: station records, orientations and
// measurements, each once, with plain SQLite in one read transaction.
long long traversePlainReadOnce(sqlite3* db)
{
    long long sum = 0;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_itemtype, fs_object FROM fs_main WHERE fs_itemtype IN (7, 10, 92) ORDER BY fs_recid",
                       -1, &select, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW)
    {
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(select, 1));
        const int size = sqlite3_column_bytes(select, 1);
        for (int i = 0; i < size; ++i)
            sum += blob[i];
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(select);
    return sum;
}

// The adjustment's other duty: whether each computed point is stored
// already, answered as the adjustment does, from one read of the job's fixed
// points (id and blob of each), kept by id.
long long traversePlainKnownPoints(sqlite3* db, const std::vector<std::string>& ids)
{
    std::multimap<std::string, std::vector<unsigned char>> known;
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_textid, fs_object FROM fs_main WHERE fs_itemtype=18 ORDER BY fs_recid", -1, &all,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    while (all != nullptr && sqlite3_step(all) == SQLITE_ROW)
    {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(all, 1));
        known.emplace(id != nullptr ? id : "", std::vector<unsigned char>(blob, blob + sqlite3_column_bytes(all, 1)));
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(all);
    long long found = 0;
    for (const std::string& id : ids)
        found += static_cast<long long>(known.count(id));
    return found;
}

// computeTraverseResult and adjustTraverse over a job of 200 station
// records, each after its orientation and five side shots (1,000 in all),
// beside plain SQLite on connections of their own (the job file's cache
// size), warmed the same way: the result beside reading those rows once;
// the adjustment beside reading them once and reading the job's fixed points
// once to tell, for each computed point, whether it is stored (the first run
// stored them all), as the adjustment does before it would store one.
void BM_TraverseResultAndAdjustmentBesidePlainRead(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 2 : 20;
    std::vector<double> result;
    std::vector<double> adjust;
    std::vector<double> plain;
    double plainAdjustUs = 0.0;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-traverse-calc-bench");
        FSMeasurementC first;
        const std::string failed = rig.up() ? simbench::recordBenchJob(1, first) : "the simulated instrument did not come up";
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }
        // A straight traverse due north, 100 m legs, station angles pi.
        FSStorageC* storage = FSStorageC::getInstance();
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < TRAVERSE_BENCH_STATIONS; ++i)
        {
            FSOrientationResultC orientation;
            orientation.setJobName("Bench");
            orientation.setAppId(89);
            orientation.setAzimuth(3.141592653589793);
            orientation.store();
            for (int k = 0; k < TRAVERSE_BENCH_SHOTS_PER_STATION; ++k)
            {
                FSMeasurementC shot;
                shot.load(first.getRecordRef());
                shot.setAppId(89);
                shot.setPurpose(4);
                shot.setPointId(("S" + std::to_string(i) + "_" + std::to_string(k)).c_str());
                shot.setHz(0.5 * k);
                shot.store();
            }
            TraStationResultT station;
            station.angle = 3.141592653589793;
            station.backsightDistance = i > 0 ? 100.0 : INVALID_DOUBLE;
            station.foresightDistance = 100.0;
            station.backsightHeightDiff = i > 0 ? 0.0 : INVALID_DOUBLE;
            station.foresightHeightDiff = 0.0;
            FixStringT id;
            id.assignNarrow(("T" + std::to_string(i)).c_str());
            station.stationPoint = TraPointC(id, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 1.5, FixStringT(), 0);
            station.store();
        }
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
        TraCalcStateT& calc = getTraverseCalcState();
        calc.reset();
        const auto known = [](const char* id, double n) {
            FixStringT name;
            name.assignNarrow(id);
            return TraPointC(name, 0.0, n, 0.0, INVALID_DOUBLE, FixStringT(), 0);
        };
        calc.setPoint(known("A", 0.0), TRA_CALC_START);
        calc.setPoint(known("R", -100.0), TRA_CALC_START_REF);
        calc.setPoint(known("E", 100.0 * (TRAVERSE_BENCH_STATIONS - 1) + 0.05), TRA_CALC_END);
        calc.setPoint(known("F", 100.0 * TRAVERSE_BENCH_STATIONS), TRA_CALC_END_REF);

        sqlite3* db = nullptr;
        const std::string file = rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            state.SkipWithError("the job file did not open with plain SQLite");
            break;
        }
        sqlite3_exec(db, "PRAGMA cache_size=170", nullptr, nullptr, nullptr);
        sqlite3* points = nullptr;
        const std::string pointFile = rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 2);
        std::vector<std::string> ids;
        for (int i = 1; i < TRAVERSE_BENCH_STATIONS - 1; ++i)
            ids.push_back("CT" + std::to_string(i));
        for (int i = 0; i < TRAVERSE_BENCH_STATIONS; ++i)
            for (int k = 0; k < TRAVERSE_BENCH_SHOTS_PER_STATION; ++k)
                ids.push_back("CS" + std::to_string(i) + "_" + std::to_string(k));
        long long sink = traversePlainReadOnce(db);
        computeTraverseResult(calc);
        adjustTraverse(calc);
        if (sqlite3_open_v2(pointFile.c_str(), &points, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            state.SkipWithError("the fixed-point file did not open with plain SQLite");
            break;
        }
        sqlite3_exec(points, "PRAGMA cache_size=170", nullptr, nullptr, nullptr);
        sink += traversePlainKnownPoints(points, ids);
        std::vector<double> plainAdjust;
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            computeTraverseResult(calc);
            result.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            adjustTraverse(calc);
            adjust.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            sink += traversePlainReadOnce(db);
            plain.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            sink += traversePlainReadOnce(db) + traversePlainKnownPoints(points, ids);
            plainAdjust.push_back(simbench::microsSince(start));
        }
        sqlite3_close(points);
        sqlite3_close(db);
        plainAdjustUs = benchsupport::median(plainAdjust);
        benchmark::DoNotOptimize(sink);
        state.counters["north_error_m"] = calc.getResult().m_northMisclosure;
        destroyTraverseCalcState();
    }
    const double resultUs = benchsupport::median(result);
    const double adjustUs = benchsupport::median(adjust);
    const double plainUs = benchsupport::median(plain);
    state.counters["result_median_us"] = resultUs;
    state.counters["adjust_median_us"] = adjustUs;
    state.counters["plain_read_median_us"] = plainUs;
    state.counters["ratio_result"] = plainUs > 0.0 ? resultUs / plainUs : 0.0;
    state.counters["plain_read_and_known_points_median_us"] = plainAdjustUs;
    state.counters["ratio_adjust"] = plainAdjustUs > 0.0 ? adjustUs / plainAdjustUs : 0.0;
}
} // namespace

BENCHMARK(BM_TraverseResultAndAdjustmentBesidePlainRead)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace
{
// The rows the set list's load reads, with plain SQLite on one connection
// of its own holding both job files (the job "Tolerance" and the current job
// attached), with their cache size, outside a transaction as the load runs:
// for each instrument set its rows by name on the text-id index and the
// newest one's blob; the uploaded set the same in the current job; the
// current job's newest set record and its blob.
class TolSetPlainLookupsC
{
public:
    TolSetPlainLookupsC(const std::string& toleranceFile, const std::string& jobFile)
    {
        if (sqlite3_open_v2(toleranceFile.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        const std::string attach = "ATTACH DATABASE '" + jobFile + "' AS job";
        sqlite3_exec(m_db, attach.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA main.cache_size=170; PRAGMA job.cache_size=170", nullptr, nullptr, nullptr);
        for (const char* schema : {"main", "job"})
        {
            const std::string byName = std::string("SELECT fs_recid FROM ") + schema +
                                       ".fs_main INDEXED BY index_fs_textid WHERE fs_itemtype=52 AND fs_textid=? "
                                       "AND fs_flag1=0 ORDER BY fs_recid";
            const std::string blob = std::string("SELECT fs_itemtype, fs_object FROM ") + schema + ".fs_main WHERE fs_recid=?";
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(m_db, byName.c_str(), -1, &s, nullptr);
            m_byName.push_back(s);
            s = nullptr;
            sqlite3_prepare_v2(m_db, blob.c_str(), -1, &s, nullptr);
            m_blob.push_back(s);
        }
        sqlite3_prepare_v2(m_db, "SELECT fs_recid FROM job.fs_main WHERE fs_itemtype=52 ORDER BY fs_recid DESC LIMIT 1",
                           -1, &m_newest, nullptr);
    }
    ~TolSetPlainLookupsC()
    {
        for (sqlite3_stmt* s : m_byName)
            sqlite3_finalize(s);
        for (sqlite3_stmt* s : m_blob)
            sqlite3_finalize(s);
        sqlite3_finalize(m_newest);
        sqlite3_close(m_db);
    }
    TolSetPlainLookupsC(const TolSetPlainLookupsC&) = delete;
    TolSetPlainLookupsC& operator=(const TolSetPlainLookupsC&) = delete;

    bool ready() const { return m_newest != nullptr && m_byName.size() == 2 && m_byName[1] != nullptr; }
    long long read()
    {
        long long sum = 0;
        for (const char* name : {"PRIMARY", "SECONDARY", "TERTIARY"})
            sum += blobOf(0, lastByName(0, name));
        sum += blobOf(1, lastByName(1, "UPLOADED"));
        std::int64_t newest = 0;
        if (sqlite3_step(m_newest) == SQLITE_ROW)
            newest = sqlite3_column_int64(m_newest, 0);
        sqlite3_reset(m_newest);
        return sum + blobOf(1, newest);
    }

private:
    std::int64_t lastByName(int schema, const char* name)
    {
        sqlite3_stmt* s = m_byName[schema];
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        std::int64_t last = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            last = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        return last;
    }
    long long blobOf(int schema, std::int64_t row)
    {
        sqlite3_stmt* s = m_blob[schema];
        sqlite3_bind_int64(s, 1, row);
        long long sum = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
        {
            const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
            const int size = sqlite3_column_bytes(s, 1);
            for (int i = 0; i < size; ++i)
                sum += blob[i];
        }
        sqlite3_reset(s);
        return sum;
    }

    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_byName;
    std::vector<sqlite3_stmt*> m_blob;
    sqlite3_stmt* m_newest = nullptr;
};

// TolSetListT::loadAll with the three instrument sets in the job
// "Tolerance" and an uploaded set in the current job (also its newest set
// record), beside plain SQLite's indexed look-ups of the same rows, both
// warmed by one run first. "ratio" is the load's median over the
// reference's.
void BM_TolSetListLoadAllBesidePlainLookups(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 500;
    std::vector<double> load;
    std::vector<double> plain;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-tolsets-bench");
        FSMeasurementC first;
        const std::string failed = rig.up() ? simbench::recordBenchJob(1, first) : "the simulated instrument did not come up";
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }
        FSTolTraverseC uploaded;
        uploaded.setJobName("Bench");
        uploaded.setName("Uploaded");
        uploaded.setFirstTolerance(0.0003);
        uploaded.setSecondTolerance(0.02);
        uploaded.setThirdTolerance(0.02);
        uploaded.setCountSetting(3);
        uploaded.setOptionSetting(2);
        TolSetListT* list = TolSetListT::instance();
        if (!uploaded.store() || list == nullptr)
        {
            state.SkipWithError("the uploaded set was not stored");
            break;
        }
        list->setProgramCode(116);
        // The first load makes the three instrument sets.
        list->loadAll();
        const std::string db = rig.base() + "/Internal Memory/DB/";
        TolSetPlainLookupsC reference(db + ISDatabaseC::makeFileName(FS_TOLERANCE_JOB, FS_CONTENT_TOLERANCE),
                                      db + ISDatabaseC::makeFileName("Bench", FS_CONTENT_MEASUREMENT));
        if (!reference.ready() || !list->hasUploadedSet() || list->getCurrentSet() != TolSetListT::UPLOADED)
        {
            state.SkipWithError("the job files or the sets are not as the benchmark needs them");
            break;
        }
        long long sink = reference.read();
        list->loadAll();
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            list->loadAll();
            load.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            sink += reference.read();
            plain.push_back(simbench::microsSince(start));
        }
        benchmark::DoNotOptimize(sink);
        state.counters["secondary_m"] = list->getSet(TolSetListT::SECONDARY).getSecondTolerance();
        TolSetListT::destroyInstance();
    }
    const double loadUs = benchsupport::median(load);
    const double plainUs = benchsupport::median(plain);
    state.counters["load_all_median_us"] = loadUs;
    state.counters["plain_lookups_median_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? loadUs / plainUs : 0.0;
}
} // namespace

BENCHMARK(BM_TolSetListLoadAllBesidePlainLookups)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace
{
constexpr int TRAVERSE_BENCH_OPEN_JOB_SIZE = 100000;

// What the start-up asks at every power-on, with plain SQLite: the newest
// traverse result, then the newest traverse station, each one indexed query
// on a connection of its own (the job file's cache size).
bool traversePlainOpenTraverse(sqlite3_stmt* newest)
{
    bool found[2] = {false, false};
    const int types[2] = {94, 92};
    for (int i = 0; i < 2; ++i)
    {
        sqlite3_bind_int(newest, 1, types[i]);
        found[i] = sqlite3_step(newest) == SQLITE_ROW;
        sqlite3_reset(newest);
    }
    return !found[0] && found[1];
}

// hasOpenTraverse on a job of 100,000 records (measurements, then one
// traverse station record: an open traverse) beside plain SQLite's two
// indexed queries for the newest result and the newest station record on
// the same file, warmed the same way. "ratio" is hasOpenTraverse's median
// over the reference's.
void BM_HasOpenTraverseBesidePlainQueries(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 20 : 500;
    std::vector<double> open;
    std::vector<double> plain;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-traverse-open-bench");
        FSMeasurementC first;
        const std::string failed = rig.up() ? simbench::recordBenchJob(TRAVERSE_BENCH_OPEN_JOB_SIZE, first)
                                            : "the simulated instrument did not come up";
        if (!failed.empty())
        {
            state.SkipWithError(failed.c_str());
            break;
        }
        TraStationResultT station;
        station.angle = 1.0;
        if (station.store() == 0)
        {
            state.SkipWithError("the traverse station was not stored");
            break;
        }
        sqlite3* db = nullptr;
        sqlite3_stmt* newest = nullptr;
        const std::string file = rig.base() + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            state.SkipWithError("the job file did not open with plain SQLite");
            break;
        }
        sqlite3_exec(db, "PRAGMA cache_size=170", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT fs_recid FROM fs_main WHERE fs_itemtype=? ORDER BY fs_recid DESC LIMIT 1", -1,
                           &newest, nullptr);
        long long sink = traversePlainOpenTraverse(newest) ? 1 : 0;
        sink += hasOpenTraverse() ? 1 : 0;
        for (int i = 0; i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            sink += hasOpenTraverse() ? 1 : 0;
            open.push_back(simbench::microsSince(start));
            start = simbench::ClockT::now();
            sink += traversePlainOpenTraverse(newest) ? 1 : 0;
            plain.push_back(simbench::microsSince(start));
        }
        sqlite3_finalize(newest);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sink);
        state.counters["open_found"] = hasOpenTraverse() ? 1.0 : 0.0;
    }
    const double openUs = benchsupport::median(open);
    const double plainUs = benchsupport::median(plain);
    state.counters["has_open_median_us"] = openUs;
    state.counters["plain_queries_median_us"] = plainUs;
    state.counters["ratio"] = plainUs > 0.0 ? openUs / plainUs : 0.0;
}
} // namespace

BENCHMARK(BM_HasOpenTraverseBesidePlainQueries)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace
{
// The first backsight of a station (key 26 in 17550): the distance measured
// on the simulated instrument, the circle set to the azimuth, and the
// orientation target point, orientation result and measurement stored in
// one transaction. Beside it the bare distance measurement (devMeasDist +
// devWaitOnDist) plus plain SQLite inserting the same three blobs into a
// copy of the job file in one transaction, with the job's pragmas. "ratio"
// is the backsight's median over the bare pair's. Setting the circle holds
// the device services for their settle time (TMCMgrC::SET_HZ_DELAY_MS, 1 s),
// which the backsight's figure carries.
class TraBacksightTwinC
{
public:
    explicit TraBacksightTwinC(const std::string& rigBase)
    {
        const std::string job = rigBase + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
        m_file = rigBase + "/backsight-twin.db";
        std::error_code ec;
        if (!std::filesystem::copy_file(job, m_file, std::filesystem::copy_options::overwrite_existing, ec) ||
            sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(m_db, "PRAGMA cache_size=170; PRAGMA synchronous=1", nullptr, nullptr, nullptr);
        for (const int type : {6, 7, 10})
        {
            sqlite3_stmt* newest = nullptr;
            const std::string sql = "SELECT fs_flag1, fs_object FROM fs_main WHERE fs_itemtype=" +
                                    std::to_string(type) + " ORDER BY fs_recid DESC LIMIT 1";
            sqlite3_prepare_v2(m_db, sql.c_str(), -1, &newest, nullptr);
            if (newest != nullptr && sqlite3_step(newest) == SQLITE_ROW)
            {
                const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(newest, 1));
                m_rows.push_back({type, sqlite3_column_int(newest, 0),
                                  std::vector<unsigned char>(blob, blob + sqlite3_column_bytes(newest, 1))});
            }
            sqlite3_finalize(newest);
        }
        sqlite3_prepare_v2(m_db, "INSERT INTO fs_main VALUES( NULL, ?, ?, ?, ? )", -1, &m_insert, nullptr);
    }
    ~TraBacksightTwinC()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    TraBacksightTwinC(const TraBacksightTwinC&) = delete;
    TraBacksightTwinC& operator=(const TraBacksightTwinC&) = delete;
    bool ready() const { return m_insert != nullptr && m_rows.size() == 3; }
    bool insertAll()
    {
        bool ok = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const RowT& row : m_rows)
        {
            sqlite3_reset(m_insert);
            sqlite3_bind_int(m_insert, 1, row.type);
            sqlite3_bind_text(m_insert, 2, "R", -1, SQLITE_STATIC);
            sqlite3_bind_int(m_insert, 3, row.flag);
            sqlite3_bind_blob(m_insert, 4, row.blob.data(), static_cast<int>(row.blob.size()), SQLITE_STATIC);
            ok = ok && sqlite3_step(m_insert) == SQLITE_DONE;
        }
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    struct RowT
    {
        int type;
        int flag;
        std::vector<unsigned char> blob;
    };
    std::string m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::vector<RowT> m_rows;
};

void BM_FirstBacksightBesideBareDistanceAndInsert(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 5 : 100;
    std::vector<double> backsight;
    std::vector<double> bare;
    for (auto _ : state)
    {
        simbench::InstrumentRigC rig("orla-traverse-backsight-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        devSetSysAscii(913, "Bench");
        devSetSysAscii(912, "ST");
        for (const unsigned short id : {84, 85, 86, 87, 88})
            devSetSysValue(id, 0.0, false);
        for (const auto& [id, value] : {std::pair<unsigned short, short>{324, 1}, {76, 0}, {168, 0}, {138, 0}})
            devSetStatus(id, value);
        {
            TraverseApplC traverse(TraverseApplC::DECISION_NONE);
            FixStringT name;
            name.assignNarrow("R");
            traverse.getData().setPoint(TraDataT::POINT_BACKSIGHT,
                                        TraPointC(name, 0.0, 100.0, 0.0, 0.0, FixStringT(), 1));
            traverse.getData().createObservations(true);
            TraMeasureDlgC dialog(TraMeasureDlgC::BACKSIGHT);
            dialog.setApplication(&traverse);
            dialog.activate();
            const auto press = [&dialog]() {
                KeyEvtC key(KEY_TRIGGER_1, KEY_NO_CHAR);
                CommandC* command = nullptr;
                dialog.handleEvent(&key, command);
                const bool recorded = dialog.isRecorded();
                delete command;
                return recorded;
            };
            // The station record goes with the first key, outside the samples.
            if (!press())
            {
                state.SkipWithError("the first backsight was not recorded");
                break;
            }
            TraBacksightTwinC plain(rig.base());
            if (!plain.ready())
            {
                state.SkipWithError("the job has no plain twin of the three records");
                break;
            }
            for (int i = 0; i < samples; ++i)
            {
                auto start = simbench::ClockT::now();
                const bool recorded = press();
                backsight.push_back(simbench::microsSince(start));
                start = simbench::ClockT::now();
                devMeasDist(TMC_MEASURE_PRG(14), false);
                const bool measured = devWaitOnDist(90000) == 0;
                const bool stored = plain.insertAll();
                bare.push_back(simbench::microsSince(start));
                if (!recorded || !measured || !stored)
                {
                    state.SkipWithError("a backsight, a bare measurement or a store failed");
                    break;
                }
            }
        }
        CodeListManagerC::destroyInstance();
    }
    const double backsightUs = benchsupport::median(backsight);
    const double bareUs = benchsupport::median(bare);
    state.counters["backsight_median_us"] = backsightUs;
    state.counters["bare_median_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0.0 ? backsightUs / bareUs : 0.0;
}
BENCHMARK(BM_FirstBacksightBesideBareDistanceAndInsert)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
