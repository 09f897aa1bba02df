// The LandXML coordinate export of a fixed-point job of 100,000 points to a
// file, as the export dialog drives it (XMLExportUSBC::outputStep until 29:
// one point per step, each step through the output channel), beside the raw
// reference: the same points read with one plain SQLite statement and the
// same bytes written with fprintf. Both in one run; "ratio" is the export's
// time over the reference's (goal: within 3), "export_ms" must stay under
// 1,000 in the release build.
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/landxml/XMLExportUSBC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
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

// The suite runs every benchmark once, briefly and untimed (ORLA_BENCH_BRIEF):
// then a job of a couple of thousand points shows the paths work.
static int benchPointCount(const benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

namespace
{
namespace fs = std::filesystem;

// Metre and gon; the writer's own changes are not kept.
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
        root = (fs::temp_directory_path() / ("landxml_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        fs::create_directories(root + "/Hard Disk");
        plat::setInstrumentRoot(root);
        FSMgrC::getInstance();
        StatusPoolIC::install(&pool);
        UnitConversionC::getInstance();
        // The job name's conversion.
        SystemUtilityC::getInstance();
    }
    ~RootT()
    {
        FSStorageC::destroyInstance();
        GsiPrintfOutputHelperC::CleanUp();
        SystemUtilityC::destroyInstance();
        StatusPoolIC::install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

bool makeJob(int n)
{
    FSJobC job;
    job.setName("FIX");
    if (!job.setContentType(FS_CONTENT_FIXPOINT) || !job.store())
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
        point.setCode(i % 10 == 0 ? "TREE" : "");
        stored = point.store();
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

// The same points read with one plain statement and the same point lines
// written with fprintf, the blob's fields read where the record puts them.
double rawReference(const std::string& db, const std::string& out, int& points)
{
    const auto start = ClockT::now();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT fs_recid, fs_object FROM fs_main WHERE fs_itemtype IN (18, 56) ORDER BY fs_recid",
                       -1, &statement, nullptr);
    FILE* file = std::fopen(out.c_str(), "wb");
    std::fprintf(file, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LandXML>\r\n<CgPoints>\r\n");
    points = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
    {
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
        const int size = sqlite3_column_bytes(statement, 1);
        // Item type, id, class, easting, northing, height, code.
        const char* id = reinterpret_cast<const char*>(blob + 1);
        const std::size_t idLength = std::strlen(id);
        std::size_t at = 1 + idLength + 1 + 1;
        double e = 0.0;
        double n = 0.0;
        double h = 0.0;
        if (static_cast<int>(at + 24) <= size)
        {
            std::memcpy(&e, blob + at, 8);
            std::memcpy(&n, blob + at + 8, 8);
            std::memcpy(&h, blob + at + 16, 8);
        }
        const char* code = static_cast<int>(at + 24) < size ? reinterpret_cast<const char*>(blob + at + 24) : "";
        if (code[0] != '\0')
            std::fprintf(file, "<CgPoint name=\"%s\" oID=\"%s\" desc=\"%s\" role=\"control point\">%.6f %.6f %.6f</CgPoint>\r\n",
                         id, id, code, n, e, h);
        else
            std::fprintf(file, "<CgPoint name=\"%s\" oID=\"%s\" role=\"control point\">%.6f %.6f %.6f</CgPoint>\r\n", id,
                         id, n, e, h);
        ++points;
    }
    std::fprintf(file, "</CgPoints>\n</LandXML>\r\n");
    std::fclose(file);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return msSince(start);
}

void BM_FixedPointJobToFile(benchmark::State& state)
{
    const int n = benchPointCount(state);
    RootT root;
    if (!makeJob(n))
    {
        state.SkipWithError("the fixed-point job could not be made");
        return;
    }
    const std::string db = jobFile(root.root);
    for (auto _ : state)
    {
        // The export as the dialog drives it.
        const auto start = ClockT::now();
        short result = 0;
        {
            XMLExportUSBC writer(u"\\Hard Disk\\FIX.xml", u"FIX", true);
            while (result == 0)
                result = writer.outputStep();
        }
        const double exportMs = msSince(start);
        if (result != 29)
        {
            state.SkipWithError("the export did not end with 29");
            return;
        }
        int points = 0;
        const double rawMs = rawReference(db, root.root + "/raw.xml", points);
        std::ifstream exported(root.root + "/Hard Disk/FIX.xml", std::ios::binary);
        std::stringstream text;
        text << exported.rdbuf();
        const std::string doc = text.str();
        int written = 0;
        for (std::size_t at = doc.find("<CgPoint "); at != std::string::npos; at = doc.find("<CgPoint ", at + 1))
            ++written;
        if (written != n || points != n)
        {
            const std::string why = "the export wrote " + std::to_string(written) + " points and the reference " +
                                    std::to_string(points) + " of " + std::to_string(n) + ": " + doc.substr(0, 300);
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(exportMs / 1000.0);
        state.counters["export_ms"] = exportMs;
        state.counters["raw_ms"] = rawMs;
        state.counters["ratio"] = rawMs > 0 ? exportMs / rawMs : 0;
    }
}
} // namespace

BENCHMARK(BM_FixedPointJobToFile)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
