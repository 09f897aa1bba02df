// 100,000 fixed points imported from a stick file into a new job through the
// import status dialog, as the operator's import runs it (the dialog's
// batches, commits, device polls, progress and redraws, and its last commit
// at the finish), once as a GSI16 file and once as a LandXML document, each
// beside the reference: plain SQLite doing the job file's duties for the
// same 100,000 points in one transaction (the job's record table with its
// two indexes and counting trigger, the bulk cache and safety level an
// import's job file has, and the double-point look-up before every insert).
// "ratio" is the dialog's time over the reference's, both measured in the
// same run; goal: within 3 for each kind.
#include "app/data/files/FileListC.h"
#include "app/data/transfer/DAMImpJobStsDlgC.h"
#include "app/data/transfer/DAMImpXmlStsDlgC.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "bench/support/JobSchemaBenchSupport.h"
#include "bench/support/TransferBenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using transferbench::ClockT;
using transferbench::msSince;

int importCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

// The points in millimetres: the file's and the reference's alike.
struct PointT
{
    std::string id;
    long long e, n, h;
};

std::vector<PointT> makePoints(int count)
{
    std::vector<PointT> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back({"P" + std::to_string(i + 1), 5432100000LL + 2LL * i, 1200000000LL + 3LL * i, 400000 + i % 997});
    return points;
}

// GSI16 point lines as the instrument's own export writes them.
void writeGsi16(const std::string& path, const std::vector<PointT>& points)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    for (const PointT& p : points)
    {
        // The id right-aligned in its sixteen characters, zeros before it.
        const std::string id = std::string(16 - p.id.size(), '0') + p.id;
        std::fprintf(f, "*11....+%s 81...0+%016lld 82...0+%016lld 83...0+%016lld \r\n", id.c_str(), p.e, p.n, p.h);
    }
    std::fclose(f);
}

// A LandXML 1.2 document of CgPoints ("N E H" in metres), one a line.
void writeLandXml(const std::string& path, const std::vector<PointT>& points)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
                    "  <Units><Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\"/>"
                    "</Units>\n  <CgPoints>\n");
    for (const PointT& p : points)
        std::fprintf(f, "    <CgPoint name=\"%s\">%lld.%03lld %lld.%03lld %lld.%03lld</CgPoint>\n", p.id.c_str(),
                     p.n / 1000, p.n % 1000, p.e / 1000, p.e % 1000, p.h / 1000, p.h % 1000);
    std::fprintf(f, "  </CgPoints>\n</LandXML>\n");
    std::fclose(f);
}

// The job file's duties for the points in one transaction: its schema and
// indexes, the counting trigger, the bulk cache and safety level of a job
// file during an import, and the look-up of each id before it is inserted.
long plainJobSqlite(const std::vector<PointT>& points, const std::string& dbFile)
{
    std::error_code ec;
    fs::remove(dbFile, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(dbFile.c_str(), &db) != SQLITE_OK)
    {
        sqlite3_close(db);
        return -1;
    }
    // The schema inside the one transaction too: made statement by
    // statement it would sync the file once for each.
    sqlite3_exec(db, "PRAGMA synchronous=1; BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, benchsupport::JOB_SCHEMA_SQL, nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db, benchsupport::JOB_INSERT_SQL, -1, &insert, nullptr);
    sqlite3_prepare_v2(db, benchsupport::JOB_FIND_SQL, -1, &find, nullptr);
    long rows = 0;
    for (const PointT& p : points)
    {
        sqlite3_bind_text(find, 1, p.id.c_str(), -1, SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(sqlite3_step(find));
        sqlite3_reset(find);
        const double coordinates[3] = {static_cast<double>(p.e) / 1000.0, static_cast<double>(p.n) / 1000.0,
                                       static_cast<double>(p.h) / 1000.0};
        benchsupport::bindJobRow(insert, p.id.c_str(), coordinates);
        if (sqlite3_step(insert) == SQLITE_DONE)
            ++rows;
        sqlite3_reset(insert);
    }
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(find);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return committed ? rows : -1;
}

// The dialog's last commit, which its finish on the timer tick makes.
template <class DialogT>
class FinishingB : public DialogT
{
public:
    using DialogT::DialogT;
    bool commitNow() { return this->commitTransaction(); }
};

template <class DialogT>
void importBesidePlainSqlite(benchmark::State& state, const char* fileName,
                             void (*write)(const std::string&, const std::vector<PointT>&))
{
    const int n = importCount(state);
    transferbench::ImportRootC root("import_status_bench");
    const std::vector<PointT> points = makePoints(n);
    write(root.root + "/Hard Disk/Jobs/" + fileName, points);
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    list->setPath(u"\\Hard Disk\\Jobs");
    const std::string name(fileName);
    list->setLabel(std::u16string(name.begin(), name.end()).c_str());
    list->setTargetCode(1);
    // The storage opened before anything is timed.
    {
        FSJobC warm;
        warm.setName("WARM");
        warm.store();
        transferbench::dropImportJob("WARM");
    }
    int round = 0;
    for (auto _ : state)
    {
        const std::string job = "IMP" + std::to_string(++round);
        auto t0 = ClockT::now();
        std::int32_t dialogState = -1;
        std::uint32_t dialogCount = 0;
        bool committed = false;
        {
            FinishingB<DialogT> dialog(job.c_str(), false);
            dialog.activate();
            dialogState = dialog.getState();
            dialogCount = dialog.getCount();
            committed = dialog.isDone() && dialogState == ImportStatusDlgC::STATE_SOUND && dialog.commitNow();
            dialog.deactivate();
            dialog.clearImportMarker();
        }
        const double dialogMs = msSince(t0);
        transferbench::dropImportJob(job.c_str());

        t0 = ClockT::now();
        const long rows = plainJobSqlite(points, root.root + "/plain.db");
        const double sqliteMs = msSince(t0);

        if (!committed || dialogCount != static_cast<std::uint32_t>(n))
        {
            state.SkipWithError(("the dialog's import ended in state " + std::to_string(dialogState) + " with " +
                                 std::to_string(dialogCount) + " points")
                                    .c_str());
            return;
        }
        if (rows != n)
        {
            state.SkipWithError("the plain inserts did not take every point");
            return;
        }
        state.counters["dialog_ms"] = dialogMs;
        state.counters["sqlite_ms"] = sqliteMs;
        state.counters["ratio"] = sqliteMs > 0 ? dialogMs / sqliteMs : 0;
        state.counters["goal"] = 3;
        state.SetIterationTime(dialogMs / 1000.0);
    }
}

void BM_ImportStatusGsi16BesidePlainSqlite(benchmark::State& state)
{
    importBesidePlainSqlite<DAMImpJobStsDlgC>(state, "POINTS.GSI", writeGsi16);
}

void BM_ImportStatusLandXmlBesidePlainSqlite(benchmark::State& state)
{
    importBesidePlainSqlite<DAMImpXmlStsDlgC>(state, "POINTS.XML", writeLandXml);
}
} // namespace

BENCHMARK(BM_ImportStatusGsi16BesidePlainSqlite)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportStatusLandXmlBesidePlainSqlite)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
