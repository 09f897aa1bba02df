// The data manager on a large job: 100,000 records, a station every 100
// measurements, the station filter "A*" so that each step looks up the
// record's station. 1,000 single steps (one record tried per step, with the
// viewer's record load where a record is shown, nothing drawn) at the start,
// the middle and the end of the list; each step's time, their medians, and
// plain SQLite doing the same reads per step (the next row by row id with its
// blob, the nearest preceding station row; prepared statements, one read
// transaction per step). "flat_middle" and "flat_end" are the medians over
// the start's (goal: within 1.2), "ratio" the data manager's median over
// plain SQLite's (goal: within 3). Opening the list with its first record
// and positioning on a measurement by its key (start, middle, end) likewise.
//
// Deleting: a survey measurement deleted in the viewer's way (its code with
// it, the list carrying on without its rows, the next record shown) at
// the start, the middle and the end, 50 each, beside plain SQLite deleting
// the row and reading the next one ("delete_ratio", goal within 3;
// "delete_flat_middle" and "delete_flat_end" over the start's). A
// measurement edit's save (`isPointIdUsedElsewhere` then the update in
// place) beside plain SQLite's indexed lookup of the id ("save_ratio"), and
// the check of the id alone ("check_us", "check_ratio").
//
// The fixed-point list (7140) on a job of 100,000 fixed points: its first
// activation with the pattern "*" ("fix_open_us") beside plain SQLite
// counting the points and reading the first ("fix_plain_open_us",
// "fix_open_ratio", goal within 2); 1,000 right-arrow steps at the start
// and at the end of the list, each step's median ("fix_step_start_us",
// "fix_step_end_us", "fix_flat_end" goal within 1.2) beside plain SQLite
// reading the same rows in the same order ("fix_plain_step_us",
// "fix_step_ratio", goal within 2); a refresh on an exact id
// ("fix_exact_us") beside plain SQLite's indexed lookup of the id
// ("fix_plain_exact_us", "fix_exact_ratio", goal within 1.5). Each plain
// lookup runs with every statement reset, so it takes and releases the
// file's read lock as the refresh (one user action) does; the same lookups
// with a statement left unreset, holding the lock throughout, are shown
// beside it ("fix_plain_exact_held_us", "fix_exact_held_ratio").
//
// The code list (7600, 7630) with the codes T1 to T999 stored: the
// editor's next free code after "T1" (999 lookups until T1000,
// "code_next_us") beside plain SQLite's indexed lookups of the same texts
// ("code_plain_next_us", "code_next_ratio", goal within 2); the viewer's
// activation with the filter "T9*" (its count and first code,
// "code_filter_us") beside plain SQLite counting the same codes by GLOB and
// reading the first ("code_plain_filter_us", "code_filter_ratio", goal
// within 2).
#include "app/data/manager/DamApplC.h"
#include "app/data/manager/DamEvd21DlgC.h"
#include "app/data/manager/DamEvd41DlgC.h"
#include "app/data/manager/DamEvd42DlgC.h"
#include "app/data/manager/DamEvd3XDlgC.h"
#include "app/data/manager/viewers/DamRecordDelete.h"
#include "app/framework/DlgCmdC.h"
#include "app/services/JobRecording.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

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
        root = (fs::temp_directory_path() / ("datamanager_bench_" + std::to_string(std::random_device()()))).string();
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

double usSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int recordCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 3000 ? 3000 : n;
}

void fillJob(int records)
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < records; ++i)
    {
        if (i % 101 == 0)
        {
            FSStationC station;
            station.setJobName("Bench");
            station.setPointId(("A" + std::to_string(i)).c_str());
            station.setEasting(1000.0 + i);
            station.store();
            continue;
        }
        FSMeasurementC m;
        m.setJobName("Bench");
        m.setPointId(("P" + std::to_string(i)).c_str());
        m.setHz(0.001 * (i % 6000));
        m.setSlopeDistance(10.0 + (i % 500));
        m.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
}

// The key of the record at the 1-based position of the list.
std::int32_t keyAt(DamApplC& manager, int position)
{
    FSUserIteratorC& list = manager.getRecordList();
    list.start(false);
    FSRecordRefT ref;
    list.getCurrentRef(ref);
    const int first = ref.rowId();
    return FSRecordRefT::make(ref.jobId(), first + position - 1, 10).key;
}

// 1,000 single steps from the position on; each step's time in us.
std::vector<double> steps(DamApplC& manager, int position, int count, int& shown)
{
    std::vector<double> times;
    manager.openRecordList(false);
    manager.getRecordList().seekKey(keyAt(manager, position));
    manager.setSingleStep(true);
    for (int i = 0; i < count; ++i)
    {
        CommandC* command = nullptr;
        const auto t0 = ClockT::now();
        if (manager.stepToMatchingRecord(command, false))
        {
            // The viewer's own load of the record, as its refresh does.
            if (DlgCmdC* open = DlgCmdC::fromCommand(command))
                if (auto* viewer = dynamic_cast<DamEvd3XDlgC*>(open->getDialog()))
                    viewer->refresh();
            ++shown;
        }
        times.push_back(usSince(t0));
        DamApplC::discardCommand(command);
    }
    return times;
}

// The same reads per step in plain SQLite.
std::vector<double> plainSteps(sqlite3* db, std::int64_t fromRow, int count)
{
    sqlite3_stmt* next = nullptr;
    sqlite3_stmt* station = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_recid, fs_itemtype, fs_object FROM fs_main WHERE fs_recid > ? AND fs_flag1 = 0 "
                           "ORDER BY fs_recid LIMIT 1", -1, &next, nullptr);
    sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype = 2 AND fs_recid <= ? "
                           "ORDER BY fs_recid DESC LIMIT 1", -1, &station, nullptr);
    std::vector<double> times;
    std::int64_t row = fromRow;
    for (int i = 0; i < count; ++i)
    {
        const auto t0 = ClockT::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(next, 1, row);
        if (sqlite3_step(next) == SQLITE_ROW)
        {
            row = sqlite3_column_int64(next, 0);
            benchmark::DoNotOptimize(sqlite3_column_blob(next, 2));
            sqlite3_bind_int64(station, 1, row);
            if (sqlite3_step(station) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_blob(station, 1));
            sqlite3_reset(station);
        }
        sqlite3_reset(next);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        times.push_back(usSince(t0));
    }
    sqlite3_finalize(next);
    sqlite3_finalize(station);
    return times;
}

void BM_DataManagerSteps(benchmark::State& state)
{
    const int n = recordCount(state);
    const int count = std::min(1000, n / 4);
    RootT root;
    fillJob(n);
    const std::string file = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
    FixStringT text;
    for (auto _ : state)
    {
        DamApplC manager(DamApplC::PAGE_SELECTION);
        text.assignNarrow("Bench");
        manager.setJobName(text);
        text.assignNarrow("A*");
        manager.setStationFilter(text);
        text.assignNarrow("*");
        manager.setPointFilter(text);
        manager.setForward(true);

        int shown = 0;
        const int positions[] = {1, n / 2, n - count - 1};
        double medians[3] = {};
        for (int p = 0; p < 3; ++p)
            medians[p] = median(steps(manager, positions[p], count, shown));

        // Opening the list with its first record, and positioning by key.
        std::vector<double> opens;
        double byKey[3] = {};
        for (int p = 0; p < 3; ++p)
        {
            auto t0 = ClockT::now();
            manager.setSingleStep(false);
            manager.openRecordList(false);
            CommandC* command = nullptr;
            manager.stepToMatchingRecord(command, false);
            opens.push_back(usSince(t0));
            DamApplC::discardCommand(command);
            const std::int32_t key = keyAt(manager, positions[p] + 1);
            manager.openRecordList(false);
            t0 = ClockT::now();
            if (!manager.showMeasurementByRef(command, key))
                state.SkipWithError("the measurement was not found by its key");
            byKey[p] = usSince(t0);
            DamApplC::discardCommand(command);
        }

        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        const double plain = median(plainSteps(db, n / 2, count));
        sqlite3_close(db);

        state.SetIterationTime(medians[1] / 1e6);
        state.counters["step_start_us"] = medians[0];
        state.counters["step_middle_us"] = medians[1];
        state.counters["step_end_us"] = medians[2];
        state.counters["flat_middle"] = medians[0] > 0 ? medians[1] / medians[0] : 0;
        state.counters["flat_end"] = medians[0] > 0 ? medians[2] / medians[0] : 0;
        state.counters["plain_step_us"] = plain;
        state.counters["ratio"] = plain > 0 ? medians[1] / plain : 0;
        state.counters["open_first_us"] = median(opens);
        state.counters["by_key_start_us"] = byKey[0];
        state.counters["by_key_middle_us"] = byKey[1];
        state.counters["by_key_end_us"] = byKey[2];
        state.counters["by_key_flat_middle"] = byKey[0] > 0 ? byKey[1] / byKey[0] : 0;
        state.counters["shown"] = shown;
        if (shown == 0)
            state.SkipWithError("no station was shown");
    }
}
// Deletes the measurement the list stands on as the viewer does and shows the
// next record; its time in us.
double deleteAndShowNext(DamApplC& manager)
{
    FSRecordRefT ref;
    manager.getRecordList().getCurrentRef(ref);
    FSMeasurementC record;
    const auto t0 = ClockT::now();
    std::vector<FSRecordRefT> rows;
    if (record.load(ref))
    {
        rows = damRowsOfMeasurement(record);
        manager.prepareDelete();
        deleteMeasurementWithCode(record);
    }
    CommandC* command = nullptr;
    if (manager.carryOnAfterDelete(rows))
        manager.stepToMatchingRecord(command, false);
    const double us = usSince(t0);
    DamApplC::discardCommand(command);
    return us;
}

std::vector<double> plainDeletes(sqlite3* db, std::int64_t fromRow, int count)
{
    sqlite3_stmt* next = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_prepare_v2(db, "SELECT fs_recid, fs_itemtype, fs_object FROM fs_main WHERE fs_recid > ? AND fs_flag1 = 0 "
                           "ORDER BY fs_recid LIMIT 1", -1, &next, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM fs_main WHERE fs_recid = ?", -1, &erase, nullptr);
    std::vector<double> times;
    std::int64_t row = fromRow;
    for (int i = 0; i < count; ++i)
    {
        const auto t0 = ClockT::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(erase, 1, row);
        sqlite3_step(erase);
        sqlite3_reset(erase);
        sqlite3_bind_int64(next, 1, row);
        if (sqlite3_step(next) == SQLITE_ROW)
        {
            row = sqlite3_column_int64(next, 0);
            benchmark::DoNotOptimize(sqlite3_column_blob(next, 2));
        }
        sqlite3_reset(next);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        times.push_back(usSince(t0));
    }
    sqlite3_finalize(next);
    sqlite3_finalize(erase);
    return times;
}

void BM_DataManagerDeleteAndSave(benchmark::State& state)
{
    const int n = recordCount(state);
    const int count = std::min(50, n / 8);
    RootT root;
    fillJob(n);
    const std::string file = root.root + "/Internal Memory/DB/" + ISDatabaseC::makeFileName("Bench", 1);
    FixStringT text;
    for (auto _ : state)
    {
        DamApplC manager(DamApplC::PAGE_SELECTION);
        text.assignNarrow("Bench");
        manager.setJobName(text);
        text.assignNarrow("*");
        manager.setStationFilter(text);
        manager.setPointFilter(text);
        manager.setForward(true);
        const int positions[] = {2, n / 2, n - 2 * count - 2};
        double medians[3] = {};
        for (int p = 0; p < 3; ++p)
        {
            manager.openRecordList(false);
            manager.getRecordList().seekKey(keyAt(manager, positions[p]));
            std::vector<double> times;
            for (int i = 0; i < count; ++i)
            {
                FSRecordRefT ref;
                manager.getRecordList().getCurrentRef(ref);
                if (ref.type != 10)
                {
                    CommandC* command = nullptr;
                    manager.stepToMatchingRecord(command, false);
                    DamApplC::discardCommand(command);
                    continue;
                }
                times.push_back(deleteAndShowNext(manager));
            }
            medians[p] = median(times);
        }

        // A save with its check of the id beside the plain indexed lookup.
        std::vector<double> saves;
        std::vector<double> checks;
        manager.openRecordList(false);
        manager.getRecordList().seekKey(keyAt(manager, n / 2 + 3 * count));
        for (int i = 0; i < count; ++i)
        {
            FSRecordRefT ref;
            manager.getRecordList().getCurrentRef(ref);
            FSMeasurementC record;
            if (!record.load(ref))
                continue;
            const std::string id = "Q" + std::to_string(i);
            const auto t0 = ClockT::now();
            benchmark::DoNotOptimize(manager.isPointIdUsedElsewhere(id.c_str()));
            checks.push_back(usSince(t0));
            record.setPointId(id.c_str());
            record.update();
            saves.push_back(usSince(t0));
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::vector<double> lookups;
        sqlite3_stmt* lookup = nullptr;
        sqlite3_prepare_v2(db, "SELECT fs_recid FROM fs_main WHERE fs_itemtype = 10 AND fs_textid = ?", -1, &lookup,
                           nullptr);
        for (int i = 0; i < count; ++i)
        {
            const std::string id = "P" + std::to_string(n / 2 + i);
            const auto t0 = ClockT::now();
            sqlite3_bind_text(lookup, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(lookup) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_int64(lookup, 0));
            sqlite3_reset(lookup);
            lookups.push_back(usSince(t0));
        }
        sqlite3_finalize(lookup);
        const double plain = median(plainDeletes(db, n / 2 + 6 * count, count));
        sqlite3_close(db);

        state.SetIterationTime(medians[1] / 1e6);
        state.counters["delete_start_us"] = medians[0];
        state.counters["delete_middle_us"] = medians[1];
        state.counters["delete_end_us"] = medians[2];
        state.counters["delete_flat_middle"] = medians[0] > 0 ? medians[1] / medians[0] : 0;
        state.counters["delete_flat_end"] = medians[0] > 0 ? medians[2] / medians[0] : 0;
        state.counters["plain_delete_us"] = plain;
        state.counters["delete_ratio"] = plain > 0 ? medians[1] / plain : 0;
        state.counters["save_us"] = median(saves);
        state.counters["plain_lookup_us"] = median(lookups);
        state.counters["save_ratio"] = median(lookups) > 0 ? median(saves) / median(lookups) : 0;
        state.counters["check_us"] = median(checks);
        state.counters["check_ratio"] = median(lookups) > 0 ? median(checks) / median(lookups) : 0;
        if (saves.empty() || medians[1] == 0)
            state.SkipWithError("nothing was deleted or saved");
    }
}
// The fixed-point list's order: by record id, ascending.
class FixStatusPoolD : public StatusPoolD
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 303 ? 1 : 0;
        return 0;
    }
};

void fillFixedPoints(int points)
{
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < points; ++i)
    {
        FSFixedPointC point;
        point.setJobName("Fix");
        point.setPointId(("F" + std::to_string(i)).c_str());
        point.setEasting(1000.0 + i);
        point.setNorthing(2000.0 + i);
        point.setHeight(100.0);
        point.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    // The list shows the jobs that have their job record.
    FSJobC job;
    job.setName("Fix");
    job.store();
}

// The file of the job that holds the fixed points.
std::string fixedPointFile(const std::string& root)
{
    for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/DB"))
    {
        // The storage names its files in lower case.
        const std::string name = entry.path().filename().string();
        if (name.rfind("job-fix-", 0) != 0)
            continue;
        sqlite3* db = nullptr;
        sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* any = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM fs_main WHERE fs_itemtype = 18 LIMIT 1", -1, &any, nullptr);
        const bool holds = any != nullptr && sqlite3_step(any) == SQLITE_ROW;
        sqlite3_finalize(any);
        sqlite3_close(db);
        if (holds)
            return entry.path().string();
    }
    return {};
}

void BM_FixedPointList(benchmark::State& state)
{
    const int n = recordCount(state);
    const int count = std::min(1000, n / 4);
    RootT root;
    FixStatusPoolD order;
    StatusPoolIC::install(&order);
    fillFixedPoints(n);
    const std::string file = fixedPointFile(root.root);
    FixStringT text;
    for (auto _ : state)
    {
        DamApplC manager(DamApplC::PAGE_MENU);
        text.assignNarrow("Fix");
        manager.setFixedPointJob(text);
        text.assignNarrow("*");
        manager.setFixedPointIdFilter(text);
        DamEvd21DlgC list(manager, FixStringT());
        auto t0 = ClockT::now();
        list.activate();
        const double open = usSince(t0);
        if (list.records() != n)
            state.SkipWithError("the list does not hold every point");
        std::vector<double> starts;
        std::vector<double> ends;
        for (int i = 0; i < count; ++i)
        {
            t0 = ClockT::now();
            list.stepPoint(false);
            starts.push_back(usSince(t0));
        }
        // The end: the record count - 1 - count places on.
        FSRecordRefT ref;
        list.points().getCurrentRef(ref);
        list.refresh(FSRecordRefT::make(ref.jobId(), ref.rowId() + (n - 2 * count - 2), FS_ITEM_FIXED_POINT).key);
        for (int i = 0; i < count; ++i)
        {
            t0 = ClockT::now();
            list.stepPoint(false);
            ends.push_back(usSince(t0));
        }
        std::vector<double> exacts;
        for (int i = 0; i < 50; ++i)
        {
            list.pattern().assignNarrow(("F" + std::to_string(n / 2 + i * 97)).c_str());
            t0 = ClockT::now();
            list.refresh(-1);
            exacts.push_back(usSince(t0));
        }

        sqlite3* db = nullptr;
        if (file.empty() || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            state.SkipWithError("no file of the fixed points");
            sqlite3_close(db);
            break;
        }
        sqlite3_stmt* counter = nullptr;
        sqlite3_stmt* first = nullptr;
        sqlite3_stmt* next = nullptr;
        sqlite3_stmt* lookup = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18 AND fs_flag1 = 0", -1, &counter,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype = 18 ORDER BY fs_recid "
                               "LIMIT 1", -1, &first, nullptr);
        sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_recid > ? AND fs_itemtype = 18 "
                               "ORDER BY fs_recid LIMIT 1", -1, &next, nullptr);
        sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype = 18 AND fs_textid = ?", -1,
                           &lookup, nullptr);
        t0 = ClockT::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(counter);
        benchmark::DoNotOptimize(sqlite3_column_int(counter, 0));
        sqlite3_step(first);
        sqlite3_int64 row = sqlite3_column_int64(first, 0);
        benchmark::DoNotOptimize(sqlite3_column_blob(first, 1));
        // Reset, as any sound program does: a statement left standing on a
        // row keeps the file's read lock against every writer, and every
        // later read here would skip the lock the list takes per action.
        sqlite3_reset(counter);
        sqlite3_reset(first);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        const double plainOpen = usSince(t0);
        std::vector<double> plainSteps;
        for (int i = 0; i < count; ++i)
        {
            t0 = ClockT::now();
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_bind_int64(next, 1, row);
            if (sqlite3_step(next) == SQLITE_ROW)
            {
                row = sqlite3_column_int64(next, 0);
                benchmark::DoNotOptimize(sqlite3_column_blob(next, 1));
            }
            sqlite3_reset(next);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            plainSteps.push_back(usSince(t0));
        }
        // 50 indexed lookups of ids spread over the job, each timed alone.
        const auto timeLookups = [&]() {
            std::vector<double> times;
            for (int i = 0; i < 50; ++i)
            {
                const std::string id = "F" + std::to_string(n / 2 + i * 97);
                const auto start = ClockT::now();
                sqlite3_bind_text(lookup, 1, id.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(lookup) == SQLITE_ROW)
                    benchmark::DoNotOptimize(sqlite3_column_blob(lookup, 1));
                sqlite3_reset(lookup);
                times.push_back(usSince(start));
            }
            return times;
        };
        const std::vector<double> plainExacts = timeLookups();
        // The same lookups with a statement left unreset, which holds the
        // read lock throughout (the reference's former figure): the lock's
        // cycle is what the two differ by.
        std::vector<double> heldExacts;
        if (sqlite3_step(counter) == SQLITE_ROW)
            heldExacts = timeLookups();
        sqlite3_reset(counter);
        for (sqlite3_stmt* statement : {counter, first, next, lookup})
            sqlite3_finalize(statement);
        sqlite3_close(db);

        const double start = median(starts);
        const double end = median(ends);
        const double plainStep = median(plainSteps);
        const double exact = median(exacts);
        const double plainExact = median(plainExacts);
        state.SetIterationTime(open / 1e6);
        state.counters["fix_open_us"] = open;
        state.counters["fix_plain_open_us"] = plainOpen;
        state.counters["fix_open_ratio"] = plainOpen > 0 ? open / plainOpen : 0;
        state.counters["fix_step_start_us"] = start;
        state.counters["fix_step_end_us"] = end;
        state.counters["fix_flat_end"] = start > 0 ? end / start : 0;
        state.counters["fix_plain_step_us"] = plainStep;
        state.counters["fix_step_ratio"] = plainStep > 0 ? std::max(start, end) / plainStep : 0;
        state.counters["fix_exact_us"] = exact;
        state.counters["fix_plain_exact_us"] = plainExact;
        state.counters["fix_exact_ratio"] = plainExact > 0 ? exact / plainExact : 0;
        state.counters["fix_plain_exact_held_us"] = median(heldExacts);
        state.counters["fix_exact_held_ratio"] = median(heldExacts) > 0 ? exact / median(heldExacts) : 0;
        if (list.getPointId().isEmpty())
            state.SkipWithError("no point shown");
    }
    StatusPoolIC::install(&root.pool);
}
// The file of the code-list job.
std::string codeListFile(const std::string& root)
{
    for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/DB"))
        if (entry.path().filename().string().rfind("job-codelistblock-", 0) == 0)
            return entry.path().string();
    return {};
}

void BM_CodeList(benchmark::State& state)
{
    const int codes = 999;
    RootT root;
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 1; i <= codes; ++i)
    {
        FSCodelistC code;
        initDefaultCodeRecord(code);
        code.setCode(("T" + std::to_string(i)).c_str());
        code.setDescription("bench");
        code.store();
    }
    FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT);
    const std::string file = codeListFile(root.root);
    for (auto _ : state)
    {
        DamApplC manager(DamApplC::PAGE_MENU);
        DamEvd42DlgC editor(manager);
        editor.codeText().assignNarrow("T1");
        auto t0 = ClockT::now();
        const bool found = editor.prepareNextCode();
        const double next = usSince(t0);
        if (!found || editor.codeText().differs([] {
                FixStringT expected;
                expected.assignNarrow("T1000");
                return expected;
            }()))
            state.SkipWithError("T1000 not offered");
        DamEvd41DlgC viewer(manager);
        viewer.filter().assignNarrow("T9*");
        t0 = ClockT::now();
        viewer.activate();
        const double filter = usSince(t0);
        if (viewer.matches() != 111)
            state.SkipWithError("the filter does not match 111 codes");

        sqlite3* db = nullptr;
        if (file.empty() || sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            state.SkipWithError("no file of the code list");
            sqlite3_close(db);
            break;
        }
        sqlite3_stmt* lookup = nullptr;
        sqlite3_stmt* counter = nullptr;
        sqlite3_stmt* first = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT fs_recid, fs_object FROM fs_main INDEXED BY index_fs_textid WHERE fs_itemtype = 20 "
                           "AND fs_textid = ?",
                           -1, &lookup, nullptr);
        sqlite3_prepare_v2(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 20 AND fs_textid GLOB 'T9*'", -1,
                           &counter, nullptr);
        sqlite3_prepare_v2(db, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype = 20 AND fs_textid GLOB "
                               "'T9*' ORDER BY fs_recid LIMIT 1", -1, &first, nullptr);
        t0 = ClockT::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 2; i <= codes + 1; ++i)
        {
            const std::string text = "T" + std::to_string(i);
            sqlite3_bind_text(lookup, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(lookup) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_blob(lookup, 1));
            sqlite3_reset(lookup);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        const double plainNext = usSince(t0);
        t0 = ClockT::now();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(counter);
        benchmark::DoNotOptimize(sqlite3_column_int(counter, 0));
        sqlite3_step(first);
        benchmark::DoNotOptimize(sqlite3_column_blob(first, 1));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        const double plainFilter = usSince(t0);
        for (sqlite3_stmt* statement : {lookup, counter, first})
            sqlite3_finalize(statement);
        sqlite3_close(db);

        state.SetIterationTime(next / 1e6);
        state.counters["code_next_us"] = next;
        state.counters["code_plain_next_us"] = plainNext;
        state.counters["code_next_ratio"] = plainNext > 0 ? next / plainNext : 0;
        state.counters["code_filter_us"] = filter;
        state.counters["code_plain_filter_us"] = plainFilter;
        state.counters["code_filter_ratio"] = plainFilter > 0 ? filter / plainFilter : 0;
    }
    CodeListManagerC::destroyInstance();
}
} // namespace

BENCHMARK(BM_DataManagerDeleteAndSave)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataManagerSteps)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedPointList)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
