// Reading a fieldbook: a measurement job of 100,000 measurements with a
// station, an orientation and a corrections record every 1,000. The storage
// loads each measurement through the iterator and computes its coordinates
// (which loads its three linked records, kept while the set-up is the same);
// plain SQLite reads the same rows from the same file with one prepared
// statement per kind of read, the three linked rows once per set-up. Both in
// one run; "ratio" is the storage's time over plain SQLite's.
// Walking a job of 10,000 and of 100,000 records of ten kinds through the
// record factory:
// each row's object created and loaded from its reference, against plain
// SQLite reading the same rows in order; "ratio" likewise.
// Both sides work on a connection in the same state: the job's cache size,
// and one untimed pass each before the timed one (the storage's connection
// has the job open and its pages cached from filling it).
#include "app/storage/FS3DOffsetC.h"
#include "app/storage/FSAreaResultC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSInvResultC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSR2dCurveEnterC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSTieDistanceResultC.h"
#include "app/storage/FSUgtTargetPointC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSMeasurementIteratorC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

// The suite runs every benchmark once, briefly and untimed (ORLA_BENCH_BRIEF):
// then a job of a few thousand records shows the paths work.
static int benchRecordCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

namespace
{
namespace fs = std::filesystem;

class StatusPoolD : public StatusPoolIC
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

struct RootT
{
    std::string root;
    StatusPoolD pool;
    RootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("records_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        StatusPoolIC::install(&pool);
    }
    ~RootT()
    {
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The job file read-only, with the cache a job gets on the storage's connection
// and, as that connection, no mutex of its own.
sqlite3* openPlainJob(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string cache = "PRAGMA cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES);
    sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr);
    return db;
}

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

// The job as the survey records it: the set-up records, then measurements
// that link to them.
void fillJob(int measurements)
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < measurements; ++i)
    {
        if (i % 1000 == 0)
        {
            FSCorrectionsC corrections;
            corrections.setJobName("Bench");
            corrections.setRefractionCoefficient(0.13);
            corrections.setProjectionPpm(1.5);
            corrections.store();
            FSStationC station;
            station.setJobName("Bench");
            station.setPointId(("S" + std::to_string(i)).c_str());
            station.setEasting(1000.0 + i);
            station.setNorthing(2000.0);
            station.setHeight(10.0);
            station.setInstrumentHeight(1.5);
            station.store();
            FSOrientationResultC orientation;
            orientation.setJobName("Bench");
            orientation.setAzimuth(0.25);
            orientation.store();
        }
        FSMeasurementC m;
        m.setJobName("Bench");
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setHz(0.001 * (i % 6000));
        m.setV(1.2 + 0.0001 * (i % 100));
        m.setSlopeDistance(10.0 + (i % 500));
        m.setTargetHeight(1.8);
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

void BM_LoadAndComputeMeasurements(benchmark::State& state)
{
    const int n = benchRecordCount(state);
    RootT root;
    fillJob(n);
    const std::string file = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
    for (auto _ : state)
    {
        // Plain SQLite: every measurement row in order, and the three rows a
        // set-up's measurements link to, read once when the set-up changes.
        sqlite3* db = openPlainJob(file);
        long plainRows = 0;
        auto plainPass = [&]() {
            const auto start = ClockT::now();
            sqlite3_stmt* all = nullptr;
            sqlite3_stmt* one = nullptr;
            sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype=10 ORDER BY fs_recid",
                               -1, &all, nullptr);
            sqlite3_prepare_v2(db, "SELECT fs_itemtype, fs_object FROM fs_main WHERE fs_recid=?", -1, &one, nullptr);
            plainRows = 0;
            int64_t linked = 1;
            int64_t linkedRead = 0;
            while (sqlite3_step(all) == SQLITE_ROW)
            {
                benchmark::DoNotOptimize(sqlite3_column_blob(all, 1));
                ++plainRows;
                for (int k = 0; k < 3 && linked != linkedRead; ++k)
                {
                    sqlite3_bind_int64(one, 1, linked + k);
                    if (sqlite3_step(one) == SQLITE_ROW)
                        benchmark::DoNotOptimize(sqlite3_column_blob(one, 1));
                    sqlite3_reset(one);
                }
                linkedRead = linked;
                if (plainRows % 1000 == 0)
                    linked = sqlite3_column_int64(all, 0) + 1;
            }
            sqlite3_finalize(all);
            sqlite3_finalize(one);
            return msSince(start);
        };
        plainPass();
        const double plain = plainPass();
        sqlite3_close(db);

        long computed = 0;
        auto storagePass = [&]() {
            const auto start = ClockT::now();
            FSMeasurementIteratorC it;
            it.setWrapAround(false);
            computed = 0;
            double sum = 0.0;
            for (bool on = it.open("Bench"); on; on = it.next())
            {
                FSRecordRefT ref;
                it.getCurrentRef(ref);
                FSMeasurementC m;
                if (m.load(ref) && m.computeCoordinates() == FSMeasurementC::COMPUTED_COORDINATES)
                {
                    sum += m.getEasting();
                    ++computed;
                }
            }
            benchmark::DoNotOptimize(sum);
            return msSince(start);
        };
        storagePass();
        const double storage = storagePass();
        state.SetIterationTime(storage / 1000.0);
        state.counters["storage_ms"] = storage;
        state.counters["plain_ms"] = plain;
        state.counters["ratio"] = plain > 0 ? storage / plain : 0;
        state.counters["measurements"] = static_cast<double>(computed);
        if (computed != n || plainRows != n)
            state.SkipWithError("not every measurement was read and computed");
    }
}

// Ten kinds of record in turn, each with a few of its fields set.
void fillMixedJob(int records)
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < records; ++i)
    {
        const std::string id = "M" + std::to_string(i);
        std::unique_ptr<FSFieldbookItemC> item;
        switch (i % 10)
        {
        case 0: {
            auto m = std::make_unique<FSMeasurementC>();
            m->setPointId(id.c_str());
            m->setHz(0.001 * i);
            item = std::move(m);
            break;
        }
        case 1: {
            auto s = std::make_unique<FSStationC>();
            s->setPointId(id.c_str());
            s->setEasting(i);
            item = std::move(s);
            break;
        }
        case 2:
            item = std::make_unique<FSCorrectionsC>();
            break;
        case 3:
            item = std::make_unique<FSOrientationResultC>();
            break;
        case 4: {
            auto r = std::make_unique<FSStakeoutResultC>();
            r->setDeltaEasting(0.01 * i);
            item = std::move(r);
            break;
        }
        case 5: {
            auto o = std::make_unique<FS3DOffsetC>();
            o->setPointId(id.c_str());
            item = std::move(o);
            break;
        }
        case 6:
            item = std::make_unique<FSInvResultC>();
            break;
        case 7:
            item = std::make_unique<FSAreaResultC>();
            break;
        case 8: {
            auto t = std::make_unique<FSTieDistanceResultC>();
            t->setFromPointId(id.c_str());
            item = std::move(t);
            break;
        }
        default: {
            auto u = std::make_unique<FSUgtTargetPointC>();
            u->setPointId(id.c_str());
            item = std::move(u);
            break;
        }
        }
        item->setJobName("Mixed");
        item->store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

void BM_CreateItemsFromRefs(benchmark::State& state)
{
    const int n = benchRecordCount(state);
    RootT root;
    fillMixedJob(n);
    const std::string file = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Mixed", 1);
    for (auto _ : state)
    {
        sqlite3* db = openPlainJob(file);
        long plainRows = 0;
        auto plainPass = [&]() {
            const auto start = ClockT::now();
            sqlite3_stmt* all = nullptr;
            sqlite3_prepare_v2(db, "SELECT fs_recid, fs_itemtype, fs_object FROM fs_main ORDER BY fs_recid", -1, &all,
                               nullptr);
            plainRows = 0;
            while (sqlite3_step(all) == SQLITE_ROW)
            {
                benchmark::DoNotOptimize(sqlite3_column_int(all, 1));
                benchmark::DoNotOptimize(sqlite3_column_blob(all, 2));
                ++plainRows;
            }
            sqlite3_finalize(all);
            return msSince(start);
        };
        plainPass();
        const double plain = plainPass();
        sqlite3_close(db);

        // The walk as it is, and inside one read transaction of the caller,
        // which spares every row's statements taking the file's lock again.
        long created = 0;
        auto walk = [&created]() {
            const auto start = ClockT::now();
            FSFieldbookItemIteratorC it;
            it.setWrapAround(false);
            created = 0;
            for (bool on = it.open("Mixed", false); on; on = it.next())
            {
                FSRecordRefT ref;
                it.getCurrentRef(ref);
                std::unique_ptr<FSItemC> item = createItemFromRef(ref);
                if (item != nullptr)
                    ++created;
                benchmark::DoNotOptimize(item.get());
            }
            return msSince(start);
        };
        walk();
        const double storage = walk();
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
        const double inTransaction = walk();
        FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
        state.SetIterationTime(storage / 1000.0);
        state.counters["storage_ms"] = storage;
        state.counters["plain_ms"] = plain;
        state.counters["ratio"] = plain > 0 ? storage / plain : 0;
        state.counters["ratio_in_transaction"] = plain > 0 ? inTransaction / plain : 0;
        state.counters["records"] = static_cast<double>(created);
        if (created != n || plainRows != n)
            state.SkipWithError("not every record was created from its reference");
    }
}

} // namespace

BENCHMARK(BM_CreateItemsFromRefs)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndComputeMeasurements)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
