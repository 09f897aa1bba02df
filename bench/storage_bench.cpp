// The job storage beside plain SQLite doing the same work on the same kind
// of file: inserting measurement-sized records one by one (each its own
// transaction, as the programs record; 1,000 of them, every one waits for
// the disk) and in one transaction, looking up
// random records, finding a point id in a 100,000-record job (and the
// double-point check's question for 1,000 ids), and paging
// forwards and backwards through 10,000 and 100,000 records, with and
// without an item-type filter. Each benchmark times both and reports the
// storage's time over plain SQLite's as "ratio"; the paging ones also give
// the storage's time per row ("ns_per_row"), which must not grow with the
// job. Finding and paging take the quickest of five rounds of each side, so
// that a busy machine disturbs the figures less; inserting takes the median
// of rounds in which the two sides take turns at going first. Plain SQLite does what the
// storage does: the same schema, trigger, pragmas and statement form (an
// insert OR FAIL, temporary data in memory, the larger cache of a bulk
// insert), and pages of the sizes the storage reads.
#include "app/services/PointIds.h"
#include "app/storage/FSItemC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/ISRecordIteratorC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// The suite runs every benchmark once, briefly and untimed (ORLA_BENCH_BRIEF):
// then a job of a couple of hundred records shows the paths work.
static int benchRecordCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 200 ? 200 : n;
}

namespace
{
namespace fs = std::filesystem;

const size_t MEASUREMENT_PAYLOAD = 160; // about a measurement record with its point id and code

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

class MeasurementC : public FSItemC
{
public:
    MeasurementC() : FSItemC(10), payload(MEASUREMENT_PAYLOAD, 0x5A) {}
    bool store() override { return insertStored("Bench", 1); }
    bool write(FSOStrStreamC& out) override
    {
        FSItemC::write(out);
        out.writeText(pointId.c_str());
        out.write(payload.data(), payload.size());
        return out.isGood();
    }
    void getTextId(std::string& textId) const override { textId = pointId; }
    std::string pointId;
    std::vector<uint8_t> payload;
};

// A fresh instrument root and storage per benchmark.
struct RootT
{
    std::string root;
    StatusPoolD pool;
    RootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("storage_bench_" + std::to_string(std::random_device()()))).string();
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
    std::string plainFile() const { return root + "/plain.db"; }
};

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

// The same schema, triggers and pragmas as a job file, made with plain SQLite;
// temporary data (the statement journal the counting trigger asks for) in
// memory and no mutex of its own, as the storage's connection.
sqlite3* openPlain(const std::string& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string cache = "PRAGMA cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES) + ";";
    sqlite3_exec(db, cache.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "PRAGMA auto_vacuum=1; PRAGMA synchronous=1; PRAGMA temp_store=2; BEGIN;"
                 "CREATE TABLE fs_main ( 'fs_recid' INTEGER PRIMARY KEY NOT NULL, 'fs_itemtype' INTEGER, "
                 "'fs_textid' TEXT, 'fs_flag1' INTEGER, 'fs_object' BLOB );"
                 "CREATE TABLE fs_count ( 'fs_itemtype' INTEGER PRIMARY KEY NOT NULL, 'fs_cnt' INTEGER );"
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<199) "
                 "INSERT INTO fs_count SELECT i, 0 FROM n;"
                 "CREATE TRIGGER fs_cnt01 AFTER INSERT ON fs_main BEGIN "
                 "UPDATE fs_count SET fs_cnt=fs_cnt+1 WHERE fs_itemtype=new.fs_itemtype; END;"
                 "CREATE INDEX index_fs_textid ON fs_main ( fs_itemtype ASC, fs_textid ASC );"
                 "CREATE INDEX index_fs_item ON fs_main ( fs_itemtype ASC, fs_recid ASC );"
                 "COMMIT;",
                 nullptr, nullptr, nullptr);
    return db;
}

void plainInsert(sqlite3* db, int n, bool oneTransaction)
{
    std::vector<uint8_t> blob(1 + 8 + MEASUREMENT_PAYLOAD, 0x5A);
    sqlite3_stmt* insert = nullptr;
    // The storage's statement: OR FAIL keeps no statement journal per insert.
    sqlite3_prepare_v2(db, "INSERT OR FAIL INTO fs_main VALUES( NULL, ?, ?, ?, ? )", -1, &insert, nullptr);
    // A transaction of inserts gets the storage's bulk cache, and its own back after.
    const std::string bulk = "PRAGMA cache_size=" + std::to_string(FSStorageC::BULK_CACHE_PAGES);
    const std::string own = "PRAGMA cache_size=" + std::to_string(ISDatabaseC::JOB_CACHE_PAGES);
    if (oneTransaction)
    {
        sqlite3_exec(db, bulk.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    }
    for (int i = 0; i < n; ++i)
    {
        const std::string id = "P" + std::to_string(i);
        sqlite3_bind_int(insert, 1, 10);
        sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, 0);
        sqlite3_bind_blob(insert, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    if (oneTransaction)
    {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, own.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
}

void storageInsert(int n, bool oneTransaction)
{
    FSStorageC* storage = FSStorageC::getInstance();
    if (oneTransaction)
        storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    MeasurementC m;
    for (int i = 0; i < n; ++i)
    {
        m.pointId = "P" + std::to_string(i);
        m.store();
    }
    if (oneTransaction)
        storage->transaction(FSStorageC::TRANSACTION_COMMIT);
}

void report(benchmark::State& state, double storageMs, double plainMs)
{
    state.SetIterationTime(storageMs / 1000.0);
    state.counters["storage_ms"] = storageMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["ratio"] = plainMs > 0 ? storageMs / plainMs : 0;
}

// The middle of the samples (the mean of the two middle ones).
double insertMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Both sides insert into fresh files of their own, in rounds (one in a
// brief run), each side first in every other round; the medians.
void insertRounds(benchmark::State& state, bool oneTransaction, int rounds)
{
    const int n = benchRecordCount(state);
    if (std::getenv("ORLA_BENCH_BRIEF") != nullptr)
        rounds = 1;
    for (auto _ : state)
    {
        std::vector<double> plains;
        std::vector<double> storages;
        for (int round = 0; round < rounds; ++round)
        {
            RootT root;
            sqlite3* db = openPlain(root.plainFile());
            auto plainSide = [&] {
                const auto t0 = ClockT::now();
                plainInsert(db, n, oneTransaction);
                plains.push_back(msSince(t0));
            };
            auto storageSide = [&] {
                const auto t0 = ClockT::now();
                storageInsert(n, oneTransaction);
                storages.push_back(msSince(t0));
            };
            if (round % 2 == 0)
            {
                plainSide();
                storageSide();
            }
            else
            {
                storageSide();
                plainSide();
            }
            sqlite3_close(db);
        }
        report(state, insertMedian(storages), insertMedian(plains));
        state.counters["rounds"] = rounds;
    }
}

// Each record its own transaction, waiting for the disk: three rounds.
void BM_InsertPerRecord(benchmark::State& state)
{
    insertRounds(state, false, 3);
}

// Both sides insert the same rows into a fresh job file of the same schema
// and counting trigger in one transaction: the same statement (INSERT OR
// FAIL), temporary data in memory, the bulk cache while the transaction is
// open, one commit. Five rounds.
void BM_InsertOneTransaction(benchmark::State& state)
{
    insertRounds(state, true, 5);
}

// A 100,000-record job and its plain twin, for the reading benchmarks.
struct FilledT
{
    RootT root;
    sqlite3* db = nullptr;
    explicit FilledT(int n)
    {
        db = openPlain(root.plainFile());
        plainInsert(db, n, true);
        storageInsert(n, true);
    }
    ~FilledT() { sqlite3_close(db); }
};

// The ids the finding benchmarks look for: every other one stored, every
// other one not (a new point id), in a random order.
std::vector<std::string> pickPointIds(int n, int lookups, bool someMissing)
{
    std::mt19937 random(7);
    std::vector<std::string> ids;
    for (int i = 0; i < lookups; ++i)
    {
        const bool missing = someMissing && i % 2 == 1;
        ids.push_back((missing ? "Q" : "P") + std::to_string(random() % static_cast<unsigned>(n)));
    }
    return ids;
}

// Plain SQLite answering each id with one statement prepared once; the
// quickest of the rounds, as the storage's side.
template <typename StorageT>
void findBesidePlain(benchmark::State& state, const char* plainSql, bool someMissing, StorageT storageFind)
{
    const int n = benchRecordCount(state);
    const int lookups = 1000;
    const int rounds = 5;
    FilledT filled(n);
    const std::vector<std::string> ids = pickPointIds(n, lookups, someMissing);
    for (auto _ : state)
    {
        double plain = 0;
        double storage = 0;
        int plainFound = 0;
        int storageFound = 0;
        for (int round = 0; round < rounds; ++round)
        {
            auto t0 = ClockT::now();
            sqlite3_stmt* find = nullptr;
            sqlite3_prepare_v2(filled.db, plainSql, -1, &find, nullptr);
            plainFound = 0;
            for (const std::string& id : ids)
            {
                sqlite3_bind_int(find, 1, 10);
                sqlite3_bind_text(find, 2, id.c_str(), -1, SQLITE_STATIC);
                if (sqlite3_step(find) == SQLITE_ROW)
                    ++plainFound;
                sqlite3_reset(find);
            }
            sqlite3_finalize(find);
            const double plainRound = msSince(t0);
            t0 = ClockT::now();
            storageFound = 0;
            for (const std::string& id : ids)
            {
                if (storageFind(id))
                    ++storageFound;
            }
            const double storageRound = msSince(t0);
            plain = round == 0 || plainRound < plain ? plainRound : plain;
            storage = round == 0 || storageRound < storage ? storageRound : storage;
        }
        report(state, storage, plain);
        state.counters["found"] = storageFound;
        if (storageFound != plainFound)
            state.SkipWithError("the storage and plain SQLite found different ids");
    }
}

void BM_FindPointId(benchmark::State& state)
{
    findBesidePlain(state, "SELECT fs_recid, fs_itemtype FROM fs_main WHERE ( fs_itemtype=? ) AND fs_textid=?", false,
                    [](const std::string& id) {
                        FSItemIteratorC it;
                        it.setJobName("Bench");
                        it.setContentType(1);
                        it.addItemType(10);
                        it.setTextIdFilter(id.c_str());
                        return it.start(false);
                    });
}

// The double-point check's question for a new point id: does the job hold
// an unflagged measurement with it (half the ids do).
void BM_DoublePointCheck(benchmark::State& state)
{
    findBesidePlain(state, "SELECT 1 FROM fs_main WHERE fs_itemtype=? AND fs_textid=? AND fs_flag1=0 LIMIT 1", true,
                    [](const std::string& id) { return pointIdExistsInJob("Bench", id.c_str()); });
}

void BM_LookupRecords(benchmark::State& state)
{
    const int n = benchRecordCount(state);
    const int lookups = 10000;
    FilledT filled(n);
    // The storage's references of the job, in record order.
    std::vector<FSRecordRefT> refs;
    {
        FSItemIteratorC it;
        it.setWrapAround(false);
        for (bool on = it.start(false); on; on = it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            refs.push_back(ref);
        }
    }
    std::mt19937 random(11);
    std::vector<size_t> picks;
    for (int i = 0; i < lookups; ++i)
        picks.push_back(random() % refs.size());
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        sqlite3_stmt* load = nullptr;
        sqlite3_prepare_v2(filled.db, "SELECT fs_itemtype, fs_object, fs_flag1 FROM fs_main WHERE fs_recid=?", -1,
                           &load, nullptr);
        size_t bytes = 0;
        for (size_t at : picks)
        {
            sqlite3_bind_int(load, 1, refs[at].rowId());
            if (sqlite3_step(load) == SQLITE_ROW)
                bytes += static_cast<size_t>(sqlite3_column_bytes(load, 1));
            sqlite3_reset(load);
        }
        sqlite3_finalize(load);
        const double plain = msSince(t0);
        benchmark::DoNotOptimize(bytes);
        t0 = ClockT::now();
        FSStorageC* storage = FSStorageC::getInstance();
        std::vector<uint8_t> blob;
        uint8_t type = 0;
        uint16_t flags = 0;
        size_t read = 0;
        for (size_t at : picks)
        {
            if (storage->loadRow(refs[at], type, flags, blob))
                read += blob.size();
        }
        report(state, msSince(t0), plain);
        benchmark::DoNotOptimize(read);
    }
}

// The point records only: a filter of many item types, as the point lists
// ask.
void addPointTypes(FSItemIteratorC& it)
{
    it.addItemTypeGroup(1, true);
}

// Plain SQLite paging by key: a prepared statement that continues after (or
// before) the last row id of the page before. Pages of the storage's sizes:
// backwards each of PAGE_SIZE rows; forwards the first of PAGE_SIZE, each
// next one twice the one before, up to MAX_PAGE_GROWTH doublings.
int plainPaging(sqlite3* db, bool backwards, bool filtered)
{
    std::string sql = "SELECT fs_recid, fs_itemtype FROM fs_main ";
    if (filtered)
        sql += "NOT INDEXED WHERE fs_itemtype IN (2, 3, 68, 6, 14, 89, 81, 10, 23, 26, 33, 71, 112, 113, 114, 115, 53) "
               "AND ";
    else
        sql += "WHERE ";
    sql += backwards ? "fs_recid < ? ORDER BY fs_recid DESC LIMIT ?" : "fs_recid > ? ORDER BY fs_recid ASC LIMIT ?";
    sqlite3_stmt* page = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &page, nullptr);
    int64_t after = backwards ? INT64_MAX : 0;
    int rows = 0;
    int growth = 0;
    for (;;)
    {
        const int pageSize = IndexedStorage::ISRecordIteratorC::PAGE_SIZE << growth;
        if (!backwards && growth < IndexedStorage::ISRecordIteratorC::MAX_PAGE_GROWTH)
            ++growth;
        sqlite3_bind_int64(page, 1, after);
        sqlite3_bind_int(page, 2, pageSize);
        int onPage = 0;
        while (sqlite3_step(page) == SQLITE_ROW)
        {
            after = sqlite3_column_int64(page, 0);
            ++onPage;
        }
        sqlite3_reset(page);
        rows += onPage;
        if (onPage < pageSize)
            break;
    }
    sqlite3_finalize(page);
    return rows;
}

// Both sides read every row's id and type (with the filter's types only)
// from the same job, page by page, each page a statement of its own.
void pageThroughJob(benchmark::State& state, bool backwards, bool filtered)
{
    const int n = benchRecordCount(state);
    const int rounds = 5;
    FilledT filled(n);
    for (auto _ : state)
    {
        double plain = 0;
        double storage = 0;
        int rows = 0;
        int seen = 0;
        for (int round = 0; round < rounds; ++round)
        {
            auto t0 = ClockT::now();
            rows = plainPaging(filled.db, backwards, filtered);
            const double plainRound = msSince(t0);
            t0 = ClockT::now();
            FSItemIteratorC it;
            if (filtered)
                addPointTypes(it);
            it.setWrapAround(false);
            seen = 0;
            for (bool on = it.start(backwards); on; on = backwards ? it.previous() : it.next())
                ++seen;
            const double storageRound = msSince(t0);
            plain = round == 0 || plainRound < plain ? plainRound : plain;
            storage = round == 0 || storageRound < storage ? storageRound : storage;
        }
        report(state, storage, plain);
        state.counters["rows"] = seen;
        state.counters["ns_per_row"] = seen > 0 ? storage * 1e6 / seen : 0;
        if (seen != rows)
            state.SkipWithError("row counts differ");
    }
}

void BM_PageForward(benchmark::State& state)
{
    pageThroughJob(state, false, false);
}

void BM_PageBackward(benchmark::State& state)
{
    pageThroughJob(state, true, false);
}

void BM_PageForwardFiltered(benchmark::State& state)
{
    pageThroughJob(state, false, true);
}

void BM_PageBackwardFiltered(benchmark::State& state)
{
    pageThroughJob(state, true, true);
}

} // namespace

BENCHMARK(BM_InsertPerRecord)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertOneTransaction)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPointId)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoublePointCheck)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupRecords)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageForward)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageBackward)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageForwardFiltered)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageBackwardFiltered)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
