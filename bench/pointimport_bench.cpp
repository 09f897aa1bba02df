// 100,000 points in one run, each import in one transaction as the import
// dialogs hold it, conflict mode 0: a LandXML file (one CgPoint a line, as
// the instrument writes it) handed to XMLImportSerial line by line, and a
// DXF drawing of 100,000 POINT entities read by DxfImportC pair by pair.
// Beside each the raw reference over the same file: fgets, a plain scan for
// the name and the three numbers, plain SQLite inserts in one transaction
// into a table with the job's schema (its indexes and counting trigger).
// "ratio" is ours over the reference; goal: the LandXML import under 1 s
// and within 3x of its reference.
#include "app/exchange/dxf/DxfImportC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/landxml/XMLImportSerial.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "bench/support/JobSchemaBenchSupport.h"
#include "bench/support/TransferBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

// Times both imports and both plain SQLite references in one benchmark pass, over files generated
// in a throw-away instrument root. The root object is built first, because it installs the
// services and paths the job storage works under, and it is destroyed last. The two files are
// written before the timed loop from one coordinate function. Each of the four steps then returns
// a row count, and a count other than the requested one ends the run as an error. Jobs are created
// inside the timed spans and dropped outside them.
static int pointImportBenchCount(const benchmark::State& state)
{
    // The brief setting only lowers the count: 100000 becomes 2000, while 500 stays 500.
    const int n = static_cast<int>(state.range(0));
    return std::getenv("ORLA_BENCH_BRIEF") != nullptr && n > 2000 ? 2000 : n;
}

namespace
{
namespace fs = std::filesystem;

const unsigned short STATUS_JOB_MEMORY = 184;

// Ties the installed services to one scope. The status pool is a member installed by address, so
// the destructor must withdraw it before the member goes.
struct PointImportRootT
{
    std::string root;
    transferbench::StatusMapPoolC statuses;
    PointImportRootT()
    {
        plat::setDebugOutputEnabled(false);
        // The random suffix keeps runs started side by side out of each other's folders.
        root = (fs::temp_directory_path() / ("pointimport_bench_" + std::to_string(std::random_device()()))).string();
        fs::create_directories(root + "/Internal Memory/DB");
        fs::create_directories(root + "/Hard Disk");
        plat::setInstrumentRoot(root);
        FSMgrIC::install(FSMgrC::getInstance());
        StatusPoolIC::install(&statuses);
        // The larger job memory (11 MB of job files) holds one job of
        // 100,000 points; each is dropped once measured.
        statuses.values[STATUS_JOB_MEMORY] = 1;
        TPLMgrC::getInstance()->init();
        TPLMgrIC::install(TPLMgrC::getInstance());
        UnitConversionIC::install(UnitConversionC::getInstance());
    }
    ~PointImportRootT()
    {
        // The storage goes first, while the services are still installed and its folder still
        // exists.
        FSStorageC::destroyInstance();
        UnitConversionIC::install(nullptr);
        TPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        // With an error code the removal reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

using ClockT = std::chrono::steady_clock;
double msSince(ClockT::time_point start)
{
    return std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
}

// Called inside the timed import functions, so creating the job counts towards the import's time.
void makeJob(const char* name)
{
    FSJobC job;
    job.setName(name);
    job.setContentType(FS_CONTENT_FIXPOINT);
    job.store();
}

// After the deletion the memory-full state is worked out again and stored, so the next import does
// not start from the state the dropped job left.
void dropJob(const char* name)
{
    deleteJob(name);
    FSStorageC* storage = FSStorageC::getInstance();
    storage->setMemoryFull(storage->checkMemoryFull(nullptr));
}

// Axis 0 is the northing, 1 the easting, 2 the height. Point 1500 gives 5003.0, 1001.5 and 100.05;
// heights repeat every 1000 points, but no two points share a position.
double coordinate(int i, int axis)
{
    return axis == 0 ? 5000.0 + 0.002 * i : axis == 1 ? 1000.0 + 0.001 * i : 100.0 + 0.0001 * (i % 1000);
}

// The line-based reference relies on this layout: one whole element a line, the name as the first
// quoted value, the numbers straight after the bracket.
void writeLandXml(const std::string& path, int n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LandXML version=\"1.1\">\r\n"
                    "<Units><Metric linearUnit=\"meter\"/></Units>\r\n<CgPoints>\r\n");
    for (int i = 0; i < n; ++i)
        std::fprintf(f, "<CgPoint name=\"P%d\" desc=\"CODE\">%.6f %.6f %.6f</CgPoint>\r\n", i, coordinate(i, 0),
                     coordinate(i, 1), coordinate(i, 2));
    std::fprintf(f, "</CgPoints>\r\n</LandXML>\r\n");
    std::fclose(f);
}

// DXF puts x (easting) under code 10 and y (northing) under 20, so the axes swap places against
// the LandXML file: point 1500 writes 1001.500000 first, then 5003.000000.
void writeDxf(const std::string& path, int n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "  0\nSECTION\n  2\nENTITIES\n");
    for (int i = 0; i < n; ++i)
        std::fprintf(f, "  0\nPOINT\n  8\nSURVEY\n 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n", coordinate(i, 1),
                     coordinate(i, 0), coordinate(i, 2));
    std::fprintf(f, "  0\nENDSEC\n  0\nEOF\n");
    std::fclose(f);
}

// Returns the count kept by the reader, or -1 when the file cannot be opened, which the caller's
// comparison then reports.
long importLandXml(const std::string& path)
{
    makeJob("Xml");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    std::int32_t count = 0;
    {
        // The inner block ends the reader first and the transaction after it, both before the
        // function returns, so their closing work is inside the measured time.
        ImportTransactionC transaction;
        XMLImportSerial reader("Xml");
        char line[1024];
        std::int32_t mode = 0;
        while (std::fgets(line, sizeof line, f) != nullptr)
        {
            // Cuts at the first CR or LF; on a line with neither, the terminator is simply written
            // over itself.
            line[std::strcspn(line, "\r\n")] = '\0';
            if (reader.importLine(line, count, mode, nullptr) != 0)
                break;
        }
        // The commit depends on this result alone, even when the loop stopped early; otherwise the
        // transaction leaves its scope uncommitted.
        if (reader.endOfInput() == 0)
            transaction.commit();
    }
    std::fclose(f);
    return count;
}

long importDxf(const std::string& path)
{
    makeJob("Dxf");
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return -1;
    long stored = 0;
    {
        ImportTransactionC transaction;
        DxfImportC options;
        options.setJobName("Dxf");
        // The reader is built from the options, so the job name has to be set on them beforehand.
        DxfImportC reader(options, true);
        std::int32_t mode = 0;
        for (;;)
        {
            // A stored point is counted here and a merely read pair continues the loop. Any other
            // result ends it, and only the regular end commits.
            const short r = reader.importNextPair(f, mode);
            if (r == DxfImportC::RESULT_STORED)
                ++stored;
            else if (r != DxfImportC::RESULT_READ)
            {
                if (r == DxfImportC::RESULT_END)
                    transaction.commit();
                break;
            }
        }
    }
    std::fclose(f);
    return stored;
}

// A database with the job's record table, indexes and trigger, filled in
// one transaction: a fixed-point row a point, its id and a blob of the
// three coordinates and the code.
struct ReferenceDbT
{
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    explicit ReferenceDbT(const std::string& file)
    {
        std::error_code ec;
        // A leftover file would already hold the schema and rows; a missing one is no error here.
        fs::remove(file, ec);
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, benchsupport::JOB_SCHEMA_SQL, nullptr, nullptr, nullptr);
        // Without the open transaction SQLite would commit every insert on its own, and the
        // reference would measure those commits.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Prepared after the schema, since the table must exist, and once only, so that no row
        // pays for parsing the SQL.
        sqlite3_prepare_v2(db, benchsupport::JOB_INSERT_SQL, -1, &insert, nullptr);
    }
    bool add(const char* id, const char* code, double n, double e, double h)
    {
        unsigned char blob[3 * sizeof(double) + 64];
        const double coordinates[3] = {n, e, h};
        std::memcpy(blob, coordinates, sizeof coordinates);
        // The code is cut to the 64 bytes left behind the 24 of coordinates: "CODE" makes a
        // 28-byte blob, an empty code 24.
        const std::size_t codeBytes = std::min<std::size_t>(std::strlen(code), 64);
        std::memcpy(blob + sizeof coordinates, code, codeBytes);
        sqlite3_bind_text(insert, 1, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, blob, static_cast<int>(sizeof coordinates + codeBytes), SQLITE_TRANSIENT);
        const bool done = sqlite3_step(insert) == SQLITE_DONE;
        // The statement must be reset before the next row can be bound to it.
        sqlite3_reset(insert);
        return done;
    }
    ~ReferenceDbT()
    {
        // Runs as the reference function returns, so the commit is timed as it is for the imports.
        // The statement is finalized before the close, which SQLite refuses while one is open.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
};

// fgets, the name between the first quotes, the three numbers after '>'.
long referenceLandXml(const std::string& path, const std::string& dbFile)
{
    ReferenceDbT db(dbFile);
    FILE* f = std::fopen(path.c_str(), "rb");
    char line[1024];
    long rows = 0;
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
    {
        // The blank after the tag name keeps the enclosing CgPoints line from matching.
        const char* tag = std::strstr(line, "<CgPoint ");
        if (tag == nullptr)
            continue;
        const char* name = std::strchr(tag, '"');
        const char* nameEnd = name != nullptr ? std::strchr(name + 1, '"') : nullptr;
        const char* text = std::strchr(tag, '>');
        if (nameEnd == nullptr || text == nullptr)
            continue;
        const std::string id(name + 1, nameEnd);
        char* end = nullptr;
        // Each call stops behind its number and the next skips the blank: point 7 yields 5000.014,
        // 1000.007 and 100.0007, the last ending at the closing tag.
        const double n = std::strtod(text + 1, &end);
        const double e = std::strtod(end, &end);
        const double h = std::strtod(end, &end);
        rows += db.add(id.c_str(), "CODE", n, e, h) ? 1 : 0;
    }
    if (f != nullptr)
        std::fclose(f);
    return rows;
}

// fgets over the pairs, the three numbers of each POINT.
long referenceDxf(const std::string& path, const std::string& dbFile)
{
    ReferenceDbT db(dbFile);
    FILE* f = std::fopen(path.c_str(), "rb");
    char code[1024];
    char value[1024];
    long rows = 0;
    long running = 0;
    double x = 0, y = 0, z = 0;
    bool inPoint = false;
    while (f != nullptr && std::fgets(code, sizeof code, f) != nullptr && std::fgets(value, sizeof value, f) != nullptr)
    {
        const int c = std::atoi(code);
        // Code 0 opens the next entity, so the point gathered so far is stored first; the last one
        // is stored when ENDSEC arrives.
        if (c == 0)
        {
            if (inPoint)
            {
                const std::string id = "Dxf_" + std::to_string(++running);
                rows += db.add(id.c_str(), "", y, x, z) ? 1 : 0;
            }
            // Only five characters are compared because the value still carries its line end.
            inPoint = std::strncmp(value, "POINT", 5) == 0;
        }
        else if (c == 10)
            x = std::strtod(value, nullptr);
        else if (c == 20)
            y = std::strtod(value, nullptr);
        else if (c == 30)
            z = std::strtod(value, nullptr);
    }
    if (f != nullptr)
        std::fclose(f);
    return rows;
}

void BM_LandXmlAndDxfPointImport(benchmark::State& state)
{
    const int n = pointImportBenchCount(state);
    PointImportRootT root;
    const std::string xml = root.root + "/Hard Disk/points.xml";
    const std::string dxf = root.root + "/Hard Disk/points.dxf";
    writeLandXml(xml, n);
    writeDxf(dxf, n);
    for (auto _ : state)
    {
        auto t0 = ClockT::now();
        const long xmlStored = importLandXml(xml);
        const double xmlMs = msSince(t0);
        // Dropped between two timed spans, so the deletion burdens neither side.
        dropJob("Xml");
        t0 = ClockT::now();
        const long xmlRef = referenceLandXml(xml, root.root + "/refxml.db");
        const double xmlRefMs = msSince(t0);
        t0 = ClockT::now();
        const long dxfStored = importDxf(dxf);
        const double dxfMs = msSince(t0);
        dropJob("Dxf");
        t0 = ClockT::now();
        const long dxfRef = referenceDxf(dxf, root.root + "/refdxf.db");
        const double dxfRefMs = msSince(t0);

        state.counters["landxml_ms"] = xmlMs;
        state.counters["landxml_ref_ms"] = xmlRefMs;
        state.counters["landxml_ratio"] = xmlRefMs > 0 ? xmlMs / xmlRefMs : 0;
        state.counters["dxf_ms"] = dxfMs;
        state.counters["dxf_ref_ms"] = dxfRefMs;
        state.counters["dxf_ratio"] = dxfRefMs > 0 ? dxfMs / dxfRefMs : 0;
        // The counters are set before this check. A message such as "stored 100000/-1" tells that
        // the DXF file could not be opened.
        if (xmlStored != n || dxfStored != n || xmlRef != n || dxfRef != n)
        {
            const std::string why = "stored " + std::to_string(xmlStored) + "/" + std::to_string(dxfStored) +
                                    ", reference " + std::to_string(xmlRef) + "/" + std::to_string(dxfRef) +
                                    " for " + std::to_string(n);
            state.SkipWithError(why.c_str());
            return;
        }
        // Manual time is in seconds and covers the two imports only; the references appear in the
        // counters alone.
        state.SetIterationTime((xmlMs + dxfMs) / 1000.0);
    }
}
} // namespace

// Every pass overwrites the counters, so with the single iteration they belong to the same pass as
// the reported time.
BENCHMARK(BM_LandXmlAndDxfPointImport)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
