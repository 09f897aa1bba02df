// The road 3D program's alignment jobs, 200 elements (straights, arcs and
// spirals) between the lead lines: loadAlignment with the lead lines beside
// plain SQLite reading and decoding the same 202 rows of the same job file,
// and storeAlignment of the same path (a new job each round) beside plain
// inserts of the same blobs into a new file of the job schema in one
// transaction. Both references hold their file as the storage does (attached
// to an in-memory main database, the jobs' cache and safety level). "ratio"
// is ours over the reference; goal: within 2x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/programs/roads/alignment/CurveC.h"
#include "app/programs/roads/alignment/LineC.h"
#include "app/programs/roads/alignment/SpiralC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/ISDatabaseC.h"
#include "bench/support/JobSchemaBenchSupport.h"
#include "bench/support/TransferBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "tests/devices/interface/DunvDoubles.h"

namespace
{
namespace fs = std::filesystem;
using ClockT = std::chrono::steady_clock;

// Has to be a multiple of 4, since the path is built in groups of four elements: 200 gives 50
// groups. With 202 the integer division would still give 50 groups, so 200 elements, and the load
// benchmark's check for this number plus two would fail.
constexpr int ROAD3DBENCH_ELEMENTS = 200;

double road3dBenchMicros(ClockT::time_point start)
{
    return std::chrono::duration<double, std::micro>(ClockT::now() - start).count();
}

// The surroundings of one benchmark: the doubles, a status pool and a scratch instrument root.
// Declare it before the Road3DDataC, as both benchmarks do, so that the data is destroyed first
// and the storage and the directory go after it.
struct Road3DBenchRootT
{
    doubles::AllDoublesC doubles;
    transferbench::StatusMapPoolC statuses;
    std::string root;
    Road3DBenchRootT()
    {
        plat::setDebugOutputEnabled(false);
        // The random suffix keeps the directories of parallel or aborted runs apart.
        root = (fs::temp_directory_path() / ("road3d_bench_" + std::to_string(std::random_device()()))).string();
        // The job lookup iterates over this directory and would throw if it did not exist.
        fs::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrIC::install(FSMgrC::getInstance());
        StatusPoolIC::install(&statuses);
        statuses.values[184] = 1; // the larger job memory
    }
    ~Road3DBenchRootT()
    {
        // The order matters: the storage goes while the root and the status pool are still
        // installed, the pool is uninstalled before the member behind the pointer dies, and the
        // files are removed last.
        FSStorageC::destroyInstance();
        StatusPoolIC::install(nullptr);
        plat::clearInstrumentRoot();
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Calls the setter on the concrete type, as each kind takes its own arguments, and only then hands
// the element over as a SegmentC, so that one array can hold all kinds.
template <class T, class... A>
std::unique_ptr<SegmentC> road3dBenchElement(A... args)
{
    auto element = std::make_unique<T>();
    element->setFromPoints(args...);
    return element;
}

// Refills the path from scratch, so one object serves several rounds. Each group covers 400 in x:
// a straight of 100, a spiral over 50, an arc over 100 and a spiral over 150. The group ends at y
// = 0 again, exactly where the next straight starts: group 0 ends at (400, 0), group 1 begins
// there.
void road3dBenchPath(PathC& path, const char* name)
{
    path.clear();
    path.setPathKind(PATH_HORIZONTAL);
    FixStringT text;
    text.assignNarrow(name);
    path.setName(text);
    path.setStartChainage(1000.0);
    for (int i = 0; i < ROAD3DBENCH_ELEMENTS / 4; ++i)
    {
        const double x = i * 400.0;
        // INVALID_DOUBLE stands at the spiral's end that meets a straight, 300 at the end that
        // meets the arc, so the two spirals have it in opposite places.
        std::unique_ptr<SegmentC> elements[] = {
            road3dBenchElement<LineC>(RoadPointC(x, 0), RoadPointC(x + 100, 0)),
            road3dBenchElement<SpiralC>(RoadPointC(x + 100, 0), RoadPointC(x + 150, -2.0), INVALID_DOUBLE, 300.0,
                                        50.0),
            road3dBenchElement<CurveC>(RoadPointC(x + 150, -2.0), RoadPointC(x + 250, -10.0), 300.0),
            road3dBenchElement<SpiralC>(RoadPointC(x + 250, -10.0), RoadPointC(x + 400, 0), 300.0, INVALID_DOUBLE,
                                        151.0)};
        for (auto& e : elements)
            path.append(e);
    }
}

// The job file holding the job of the name (its fs_info), empty when none.
std::string road3dBenchJobFile(const std::string& root, const char* job)
{
    for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/DB"))
    {
        if (entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        std::string name;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            // Stays null when the prepare fails, and finalizing null does nothing.
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT fs_value FROM fs_info WHERE fs_key='fsjobname'", -1, &q, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(q) == SQLITE_ROW)
                name = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            sqlite3_finalize(q);
        }
        // Outside the condition because SQLite usually hands out a handle even when opening fails,
        // and that has to be closed too.
        sqlite3_close(db);
        if (name == job)
            return entry.path().string();
    }
    return {};
}

// The reference connection: an in-memory main database, the jobs' pragmas.
sqlite3* road3dBenchOpen()
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        return nullptr;
    sqlite3_exec(db, "PRAGMA synchronous=1;PRAGMA temp_store=2;", nullptr, nullptr, nullptr);
    return db;
}

// Reads the rows of the attached job and decodes each blob's points,
// length and radii as the records do; the number of rows.
int road3dBenchDecode(sqlite3_stmt* scan, double& checksum)
{
    // Counts every row the query returns, also those outside types 77 to 80, whose blobs are not
    // decoded.
    int rows = 0;
    while (sqlite3_step(scan) == SQLITE_ROW)
    {
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(scan, 1));
        const int size = sqlite3_column_bytes(scan, 1);
        const int type = sqlite3_column_int(scan, 0);
        ++rows;
        if (type < 77 || type > 80 || blob == nullptr)
            continue;
        // One leading byte is skipped, then come two points, each a zero-terminated text and two
        // doubles, then more doubles. With both texts empty the first point's doubles lie at 2 and
        // 10, the second text at 18, its doubles at 19 and 27, and the rest starts at 35.
        int at = 1;
        double values[8] = {};
        int count = 0;
        for (int point = 0; point < 2; ++point)
        {
            at += static_cast<int>(strnlen(reinterpret_cast<const char*>(blob + at), size - at)) + 1;
            // The texts vary in length, so the doubles can lie at any address; memcpy reads them
            // without needing alignment.
            for (int k = 0; k < 2 && at + 8 <= size; ++k, at += 8)
                std::memcpy(&values[count++], blob + at, 8);
        }
        // The two points fill at most four of the eight places, so up to four further values are
        // taken and the rest of a longer blob is ignored.
        for (; at + 8 <= size && count < 8; at += 8)
            std::memcpy(&values[count++], blob + at, 8);
        checksum += values[0] + values[count - 1];
    }
    // Rewinds the statement, so the next round can step through it again.
    sqlite3_reset(scan);
    return rows;
}

void BM_Road3DLoadAlignmentBesideSqlite(benchmark::State& state)
{
    // Only the variable's presence counts; even an empty value selects the short run.
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int rounds = brief ? 3 : 100;
    Road3DBenchRootT root;
    Road3DDataC data;
    PathC path;
    road3dBenchPath(path, "ALN_BENCH");
    if (!data.storeAlignment(path))
    {
        state.SkipWithError("the alignment was not stored");
        return;
    }
    const std::string file = road3dBenchJobFile(root.root, "ALN_BENCH");
    sqlite3* db = road3dBenchOpen();
    const std::string attach = "ATTACH '" + file + "' AS job; PRAGMA job.cache_size=" +
                               std::to_string(ISDatabaseC::JOB_CACHE_PAGES) + ";PRAGMA job.synchronous=1;";
    sqlite3_stmt* scan = nullptr;
    // The empty name is tested first because SQLite would accept ATTACH '' and open a temporary
    // database instead of failing.
    if (file.empty() || db == nullptr || sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "SELECT fs_itemtype, fs_object FROM job.fs_main WHERE fs_flag1 = 0 AND fs_itemtype IN "
                           "(75, 76, 77, 78, 79, 80) ORDER BY fs_recid",
                           -1, &scan, nullptr) != SQLITE_OK)
    {
        state.SkipWithError("the reference was not opened");
        sqlite3_close(db);
        return;
    }
    FixStringT name;
    name.assignNarrow("ALN_BENCH");
    double ours = 0.0;
    double plain = 0.0;
    double checksum = 0.0;
    int rows = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < rounds; ++i)
        {
            // A fresh path each round, made before the clock starts.
            PathC loaded;
            loaded.setPathKind(PATH_HORIZONTAL);
            auto start = ClockT::now();
            if (!data.loadAlignment(name, loaded, true) || loaded.count() != ROAD3DBENCH_ELEMENTS + 2)
            {
                state.SkipWithError("the alignment did not load");
                // Leaves only the rounds; the statement and the connection are still released
                // below.
                break;
            }
            ours += road3dBenchMicros(start);
            start = ClockT::now();
            // Puts the whole scan into one explicit transaction, whose begin and end are timed
            // with it.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            rows = road3dBenchDecode(scan, checksum);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            plain += road3dBenchMicros(start);
        }
    }
    sqlite3_finalize(scan);
    sqlite3_close(db);
    benchmark::DoNotOptimize(checksum);
    state.counters["rows"] = rows;
    state.counters["ours_us"] = ours / rounds;
    state.counters["sqlite_us"] = plain / rounds;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}

void BM_Road3DStoreAlignmentBesideSqlite(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    const int rounds = brief ? 2 : 20;
    Road3DBenchRootT root;
    Road3DDataC data;
    PathC path;
    // This first store is not timed; it only supplies the blobs. The timed rounds use other names,
    // ALN_B0, ALN_B1 and so on, so each one stores a new job.
    road3dBenchPath(path, "ALN_FIRST");
    if (!data.storeAlignment(path))
    {
        state.SkipWithError("the alignment was not stored");
        return;
    }
    // The blobs the storage wrote, for the reference to insert.
    std::vector<std::pair<int, std::string>> blobs;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(road3dBenchJobFile(root.root, "ALN_FIRST").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* q = nullptr;
        // Takes all rows of the job without the load query's filter, so "rows" here is the full
        // number of inserts.
        sqlite3_prepare_v2(db, "SELECT fs_itemtype, fs_object FROM fs_main ORDER BY fs_recid", -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW)
            blobs.emplace_back(sqlite3_column_int(q, 0),
                               std::string(static_cast<const char*>(sqlite3_column_blob(q, 1)),
                                           static_cast<std::size_t>(sqlite3_column_bytes(q, 1))));
        sqlite3_finalize(q);
        sqlite3_close(db);
    }
    double ours = 0.0;
    double plain = 0.0;
    for (auto _ : state)
    {
        for (int i = 0; i < rounds; ++i)
        {
            const std::string name = "ALN_B" + std::to_string(i);
            road3dBenchPath(path, name.c_str());
            auto start = ClockT::now();
            if (!data.storeAlignment(path))
            {
                state.SkipWithError("the alignment was not stored");
                return;
            }
            ours += road3dBenchMicros(start);

            // The reference's time covers creating the file and its schema, attaching, inserting,
            // committing and closing.
            start = ClockT::now();
            // Placed beside the job directory's tree rather than in it, and removed with the root.
            const std::string file = root.root + "/ref-" + std::to_string(i) + ".db";
            sqlite3* build = nullptr;
            bool ok = sqlite3_open(file.c_str(), &build) == SQLITE_OK &&
                      sqlite3_exec(build, benchsupport::JOB_SCHEMA_SQL, nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(build);
            sqlite3* db = road3dBenchOpen();
            const std::string attach = "ATTACH '" + file + "' AS job; PRAGMA job.cache_size=" +
                                       std::to_string(ISDatabaseC::JOB_CACHE_PAGES) + ";PRAGMA job.synchronous=1;";
            sqlite3_stmt* insert = nullptr;
            // Each step runs only if the one before succeeded. After a failure the loop below
            // stops at once, and the cleanup still runs before the error is reported.
            ok = ok && sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_prepare_v2(db, "INSERT INTO job.fs_main VALUES ( NULL, ?, ?, 0, ? )", -1, &insert,
                                    nullptr) == SQLITE_OK &&
                 sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
            for (const auto& [type, blob] : blobs)
            {
                if (!ok)
                    break;
                sqlite3_bind_int(insert, 1, type);
                // The second column was not read back with the blobs, so it is set by type: "0"
                // for 75, null for the others.
                if (type == 75)
                    sqlite3_bind_text(insert, 2, "0", -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(insert, 2);
                // SQLITE_STATIC spares a copy; the blob stays in the vector unchanged until the
                // step is done.
                sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
                ok = sqlite3_step(insert) == SQLITE_DONE;
                // Without the reset, binding the next row's values would be refused.
                sqlite3_reset(insert);
            }
            // After a failed insert nothing is committed, and closing the connection rolls the
            // transaction back.
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_finalize(insert);
            sqlite3_close(db);
            plain += road3dBenchMicros(start);
            if (!ok)
            {
                state.SkipWithError("the reference failed");
                return;
            }
        }
    }
    state.counters["rows"] = static_cast<double>(blobs.size());
    state.counters["ours_us"] = ours / rounds;
    state.counters["sqlite_us"] = plain / rounds;
    state.counters["ratio"] = plain > 0.0 ? ours / plain : 0.0;
}
} // namespace

// One iteration is enough, as the rounds inside repeat the work and the counters are averaged over
// them.
BENCHMARK(BM_Road3DLoadAlignmentBesideSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Road3DStoreAlignmentBesideSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
