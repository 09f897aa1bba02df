// The IDEX export to a file as the export dialog drives it (IdexFileExportC::
// outputStep until 29, one record per step, every line through the output
// channel's status write):
// - a fixed-point job of 100,000 points beside the raw reference: the same
//   points read with one plain SQLite statement and the same lines written
//   with fprintf. "ratio" is the export's time over the reference's (goal:
//   within 3); "export_ms" must stay under 1,000 in the release build.
// - a measurement job of 10,000 measurements under 20 stations, reported:
//   each SLOPE table walks the job's measurements once per station.
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexFileExportC.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The suite runs every benchmark once, briefly (ORLA_BENCH_BRIEF): then a
// couple of thousand records show the paths work.
int benchCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

// Metre, gon, Celsius, hPa; the writer's own changes are not kept.
class IdexBenchStatusD : public StatusPoolIC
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

struct IdexBenchRootT
{
    std::string root;
    IdexBenchStatusD pool;
    IdexBenchRootT()
    {
        plat::setDebugOutputEnabled(false);
        root = (fs::temp_directory_path() / ("idex_export_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        fs::create_directories(root + "/Hard Disk");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        CPLMgr::getInstance()->init();
        SPLMgrC::getInstance()->init();
        SPLMgrIC::install(SPLMgrC::getInstance());
        StatusPoolIC::install(&pool);
        UnitConversionC::getInstance();
        SystemUtilityC::getInstance();
    }
    ~IdexBenchRootT()
    {
        FSStorageC::destroyInstance();
        GsiPrintfOutputHelperC::CleanUp();
        SystemUtilityC::destroyInstance();
        StatusPoolIC::install(nullptr);
        SPLMgrIC::install(nullptr);
        SPLMgrC::destroyInstance();
        CPLMgr::destroyInstance();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

bool makeJob(const char* name, int content)
{
    FSJobC job;
    job.setName(name);
    return job.setContentType(content) && job.store();
}

bool makeFixedJob(int n)
{
    if (!makeJob("FIX", FS_CONTENT_FIXPOINT))
        return false;
    FSStorageC* storage = FSStorageC::getInstance();
    storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    FSFixedPointC point;
    point.setJobName("FIX");
    bool stored = true;
    for (int i = 0; i < n && stored; ++i)
    {
        point.setPointId(("P" + std::to_string(i)).c_str());
        point.setEasting(1000.0 + i * 0.125);
        point.setNorthing(2000.0 + i * 0.25);
        point.setHeight(100.0 + (i % 100) * 0.01);
        stored = point.store();
    }
    storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    return stored;
}

bool makeMeasurementJob(int measurements, int stations)
{
    if (!makeJob("SURVEY", FS_CONTENT_MEASUREMENT))
        return false;
    FSStorageC* storage = FSStorageC::getInstance();
    storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool stored = true;
    FSCorrectionsC corrections;
    corrections.setJobName("SURVEY");
    corrections.setDryTemperature(12.0);
    corrections.setPressure(1013.25);
    stored = corrections.store();
    for (int s = 0; s < stations && stored; ++s)
    {
        FSStationC station;
        station.setJobName("SURVEY");
        station.setPointId(("ST" + std::to_string(s)).c_str());
        station.setEasting(100.0 * s);
        station.setNorthing(200.0);
        station.setHeight(10.0);
        station.setInstrumentHeight(1.5);
        stored = station.store();
        for (int i = 0; i < measurements / stations && stored; ++i)
        {
            FSMeasurementC m;
            m.setJobName("SURVEY");
            m.setAppId(107);
            m.setPointId(("M" + std::to_string(s) + "_" + std::to_string(i)).c_str());
            m.setHz(0.001 * i);
            m.setV(1.5);
            m.setHasDistance(true);
            m.setSlopeDistance(20.0 + 0.01 * i);
            m.setHzRight(true);
            stored = m.store();
        }
    }
    storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    return stored;
}

std::string jobFile(const std::string& root)
{
    for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/DB"))
        if (entry.path().extension() == ".db" && entry.path().filename().string().find("FIX") != std::string::npos)
            return entry.path().string();
    for (const auto& entry : fs::directory_iterator(root + "/Internal Memory/DB"))
        if (entry.path().extension() == ".db")
            return entry.path().string();
    return {};
}

// The points read with one plain statement, their rows written with fprintf
// (the blob's fields read where the record puts them).
double rawReference(const std::string& db, const std::string& out, int& points)
{
    const auto start = ClockT::now();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype = 18 ORDER BY fs_recid", -1,
                       &statement, nullptr);
    FILE* file = std::fopen(out.c_str(), "wb");
    std::fprintf(file, "HEADER\r\n\tVERSION 1.20\t\r\nEND HEADER\r\nDATABASE\r\n\tPOINTS (PointNo, PointID, East, "
                       "North, Elevation, Code, Date, CLASS)\r\n");
    points = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
    {
        const int recid = sqlite3_column_int(statement, 0);
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const int size = sqlite3_column_bytes(statement, 1);
        const char* id = reinterpret_cast<const char*>(blob + 1);
        const std::size_t at = 1 + std::strlen(id) + 1 + 1;
        double e = 0.0;
        double n = 0.0;
        double h = 0.0;
        if (static_cast<int>(at + 24) <= size)
        {
            std::memcpy(&e, blob + at, 8);
            std::memcpy(&n, blob + at + 8, 8);
            std::memcpy(&h, blob + at + 16, 8);
        }
        std::fprintf(file, "\t\t%d,\t\"%s\",\t%f,\t%f,\t%f,\t\"%s\",\t%s\t,\t%s;\r\n", (1 << 23) | recid, id, e, n, h,
                     "", "", "FIX");
        ++points;
    }
    std::fprintf(file, "\tEND POINTS\r\nEND DATABASE\r\n");
    std::fclose(file);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return msSince(start);
}

int countOf(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++n;
    return n;
}

double exportOnce(const char16_t* file, const char16_t* job, std::int32_t kind, short& result)
{
    const auto start = ClockT::now();
    result = 0;
    IdexFileExportC exporter(file, job, kind);
    while (result == 0)
        result = exporter.outputStep();
    return msSince(start);
}

void BM_IdexFixedPointJobToFile(benchmark::State& state)
{
    const int n = benchCount(state);
    IdexBenchRootT root;
    if (!makeFixedJob(n))
    {
        state.SkipWithError("the fixed-point job could not be made");
        return;
    }
    const std::string db = jobFile(root.root);
    for (auto _ : state)
    {
        short result = 0;
        const double exportMs = exportOnce(u"\\Hard Disk\\FIX.idx", u"FIX", IdexWriterC::KIND_FIXED_POINTS, result);
        if (result != IdexWriterC::STEP_DONE)
        {
            state.SkipWithError("the export did not end with 29");
            return;
        }
        int points = 0;
        const double rawMs = rawReference(db, root.root + "/raw.idx", points);
        const int written = countOf(root.root + "/Hard Disk/FIX.idx", "FIX;");
        if (written != n || points != n)
        {
            state.SkipWithError("the export or the reference did not write every point");
            return;
        }
        state.SetIterationTime(exportMs / 1000.0);
        state.counters["export_ms"] = exportMs;
        state.counters["raw_ms"] = rawMs;
        state.counters["ratio"] = rawMs > 0 ? exportMs / rawMs : 0;
    }
}

void BM_IdexMeasurementJobToFile(benchmark::State& state)
{
    const int n = benchCount(state);
    const int stations = 20;
    IdexBenchRootT root;
    if (!makeMeasurementJob(n, stations))
    {
        state.SkipWithError("the measurement job could not be made");
        return;
    }
    for (auto _ : state)
    {
        short result = 0;
        const double exportMs =
            exportOnce(u"\\Hard Disk\\SURVEY.idx", u"SURVEY", IdexWriterC::KIND_MEASUREMENTS, result);
        const int setups = countOf(root.root + "/Hard Disk/SURVEY.idx", "\tSETUP\r\n");
        const int measured = countOf(root.root + "/Hard Disk/SURVEY.idx", "MEAS;");
        if (result != IdexWriterC::STEP_DONE || setups != stations || measured != n / stations * stations)
        {
            state.SkipWithError("the export did not write every station and measurement");
            return;
        }
        state.SetIterationTime(exportMs / 1000.0);
        state.counters["export_ms"] = exportMs;
        state.counters["per_station_ms"] = exportMs / stations;
    }
}
} // namespace

BENCHMARK(BM_IdexFixedPointJobToFile)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdexMeasurementJobToFile)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
