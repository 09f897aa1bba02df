// The LandXML and DXF point imports end to end on an instrument root, driven
// as the import dialogs will: the file read line by line (LandXML, lines of
// at most 1,023 characters) or pair by pair (DXF) into a new fixed-point
// job inside one import transaction.
// - LandXML of the instrument's own export (a fixed-point job and a
//   measurement job) and of python3-lxml (pretty-printed, feet), the points
//   compared with an outside reading of the same file (python3-lxml);
// - DXF drawings of python3-ezdxf in R12 and R2000, LF and CR LF, with the
//   pre-scan's layers and tags;
// - files cut in the middle: the import ends with its error and the job is
//   as it was (sqlite3's integrity check, the same points);
// - a LandXML document and a DXF drawing from a python3-serial client on the
//   simulator's cable port, fed to the readers as the serial interface will.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LandXmlFixture.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/landxml/XMLExportUSBC.h"
#include "app/exchange/landxml/XMLImportSerial.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "devices/interface/CDunvInterface.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace pointimportrun
{
namespace fs = std::filesystem;
const char* const FILES = ORLA_SOURCE_DIR "/tests/app/exchange/python/point_import_files.py";

struct RowT
{
    std::string id;
    std::string code;
    double n, e, h;  // h INVALID_DOUBLE: none
};

std::string run(const std::string& command, int* status = nullptr)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr)
        output += buf;
    const int rc = ::pclose(pipe);
    if (status != nullptr)
        *status = rc;
    return output;
}

std::vector<RowT> parseRows(const std::string& text)
{
    std::vector<RowT> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ';');)
            f.push_back(cell);
        if (f.size() == 4)
            f.insert(f.begin() + 1, "");
        if (f.size() != 5)
            continue;
        rows.push_back({f[0], f[1], std::stod(f[2]), std::stod(f[3]), f[4] == "-" ? INVALID_DOUBLE : std::stod(f[4])});
    }
    return rows;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<RowT> pointsOf(const char* job)
{
    std::vector<RowT> out;
    FSFixedPointIteratorC it;
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    if (!it.open(job) || it.getCount() <= 0)
        return out;
    do
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSFixedPointC p;
        if (p.load(ref))
            out.push_back({p.getPointId(), p.getCode(), p.getNorthing(), p.getEasting(),
                           isValidDouble(p.getHeight()) ? p.getHeight() : INVALID_DOUBLE});
    } while (!it.isLast() && it.next());
    return out;
}

void expectSame(const std::string& what, const std::vector<RowT>& got, const std::vector<RowT>& want)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        const std::string where = what + " point " + want[i].id;
        EXPECT_EQ(got[i].id, want[i].id) << where;
        EXPECT_EQ(got[i].code, want[i].code) << where;
        EXPECT_NEAR(got[i].n, want[i].n, 1e-6) << where;
        EXPECT_NEAR(got[i].e, want[i].e, 1e-6) << where;
        EXPECT_EQ(got[i].h == INVALID_DOUBLE, want[i].h == INVALID_DOUBLE) << where;
        if (want[i].h != INVALID_DOUBLE)
            EXPECT_NEAR(got[i].h, want[i].h, 1e-6) << where;
    }
}

std::vector<std::string> integrityProblems(const std::string& folder)
{
    std::vector<std::string> problems;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            problems.push_back(entry.path().filename().string() + ": cannot open");
            sqlite3_close(db);
            continue;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
        {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (text == nullptr || std::string(text) != "ok")
                problems.push_back(entry.path().filename().string() + ": " + (text ? text : "?"));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    return problems;
}

// The LandXML file into the job as the import dialog reads it: lines of at
// most 1,023 characters without their line ends, the end of the input told.
// The first result that ends the import (2, 3 or 26), else 0.
std::int32_t importLandXml(const char* job, const fs::path& path, std::int32_t& count,
                           std::int32_t mode = IMPORT_ASK)
{
    ImportTransactionC transaction;
    XMLImportSerial reader(job);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return -1;
    char line[1024];
    std::int32_t result = 0;
    char conflict[17] = {};
    while (result == 0 && std::fgets(line, sizeof line, file) != nullptr)
    {
        line[std::strcspn(line, "\r\n")] = '\0';
        result = reader.importLine(line, count, mode, conflict);
        if (result == XMLImportSerial::RESULT_SKIPPED || result == XMLImportSerial::RESULT_CONFLICT_FAILED)
            result = 0;
    }
    std::fclose(file);
    if (result == 0)
        result = reader.endOfInput();
    if (result == 0)
        transaction.commit();
    return result;
}

short importDxf(const DxfImportC& options, const fs::path& path, int& stored)
{
    ImportTransactionC transaction;
    DxfImportC reader(options, true);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return -1;
    std::int32_t mode = IMPORT_ASK;
    short result = 0;
    for (;;)
    {
        result = reader.importNextPair(file, mode);
        if (result == DxfImportC::RESULT_STORED)
            ++stored;
        if (result == DxfImportC::RESULT_END || result == DxfImportC::RESULT_ERROR ||
            result == DxfImportC::RESULT_STORE_FAILED || result == DxfImportC::RESULT_CONFLICT)
            break;
    }
    std::fclose(file);
    if (result == DxfImportC::RESULT_END)
        transaction.commit();
    return result;
}

class PointImportRun : public landxmltest::LandXmlFixture
{
protected:
    void SetUp() override
    {
        LandXmlFixture::SetUp();
        fs::create_directories(m_root.host("Hard Disk"));
        m_out = fs::path(m_root.outside()) / "files";
        fs::create_directories(m_out);
    }
    static void newFixedJob(const char* name) { makeJob(name, FS_CONTENT_FIXPOINT); }
    // The job exported by the instrument's LandXML writer to the stick.
    static short exportLandXml(const char* job, const char16_t* file, bool coordinates)
    {
        std::u16string wide(job, job + std::strlen(job));
        XMLExportUSBC writer(file, wide.c_str(), coordinates);
        short result = 0;
        for (int i = 0; i < 100000 && result == 0; ++i)
            result = writer.outputStep();
        return result;
    }
    std::vector<RowT> outsideReading(const fs::path& file)
    {
        int status = 0;
        const std::string text = run(std::string("/usr/bin/python3 -B ") + FILES + " read '" + file.string() + "'",
                                     &status);
        EXPECT_EQ(status, 0) << text;
        return parseRows(text);
    }
    fs::path m_out;
};

TEST_F(PointImportRun, LandXmlOfTheExportAndOfLxmlGivesTheSamePoints)
{
    // A fixed-point job with codes, a Latin-1 id, no-height points and an id
    // written twice (named id@key the second time).
    newFixedJob("SRC");
    std::vector<RowT> source;
    for (int i = 0; i < 60; ++i)
    {
        FSFixedPointC p;
        p.setJobName("SRC");
        const std::string id = i == 7 ? "P\xE9t" : i == 9 ? "P3" : "P" + std::to_string(i);
        p.setPointId(id.c_str());
        p.setCode(i % 3 == 0 ? "FENCE" : "");
        p.setNorthing(5000.123456 + i * 1.000001);
        p.setEasting(-200.5 + i * 0.25);
        if (i % 4 != 1)
            p.setHeight(i % 5 == 0 ? -3.25 : 400.000125 + i);
        ASSERT_TRUE(p.store());
        source.push_back({id, p.getCode(), p.getNorthing(), p.getEasting(),
                          isValidDouble(p.getHeight()) ? p.getHeight() : INVALID_DOUBLE});
    }
    ASSERT_EQ(exportLandXml("SRC", u"\\Hard Disk\\SRC.xml", true), XMLExportC::STEP_DONE);
    newFixedJob("BACK");
    std::int32_t count = 0;
    // The id written twice is stored twice: the dialog's "no check".
    EXPECT_EQ(importLandXml("BACK", m_root.host("Hard Disk/SRC.xml"), count, IMPORT_NO_CHECK), 0);
    EXPECT_EQ(count, 60);
    expectSame("fixed-point export", pointsOf("BACK"), source);

    // A measurement job's points, as an outside reader reads the file.
    corrections();
    station("ST1", 100.0, 200.0, 10.0);
    orientation(1);
    for (const char* id : {"M1", "M2", "M3"})
        measurement(id, 0.5 + std::strlen(id) * 0.1 + id[1] * 0.01, 1.4, 20.0);
    ASSERT_EQ(exportLandXml(landxmltest::JOB, u"\\Hard Disk\\SITE.xml", false), XMLExportC::STEP_DONE);
    const std::vector<RowT> measured = outsideReading(m_root.host("Hard Disk/SITE.xml"));
    EXPECT_EQ(measured.size(), 4u) << "the station and three measured points";
    newFixedJob("MEAS");
    count = 0;
    EXPECT_EQ(importLandXml("MEAS", m_root.host("Hard Disk/SITE.xml"), count), 0);
    expectSame("measurement export", pointsOf("MEAS"), measured);

    // Pretty-printed by python3-lxml, in feet, numbers on lines of their own.
    int status = 0;
    const fs::path pretty = m_out / "pretty.xml";
    const std::string out = run(std::string("/usr/bin/python3 -B ") + FILES + " landxml '" + pretty.string() +
                                    "' '" + (m_out / "pretty.csv").string() + "'",
                                &status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<RowT> want = parseRows(fileText(m_out / "pretty.csv"));
    ASSERT_EQ(want.size(), 42u);
    newFixedJob("LXML");
    count = 0;
    EXPECT_EQ(importLandXml("LXML", pretty, count), 0);
    EXPECT_EQ(count, 42);
    expectSame("lxml", pointsOf("LXML"), want);
    expectSame("lxml outside", outsideReading(pretty), want);
    EXPECT_TRUE(integrityProblems(m_root.host("Internal Memory/DB")).empty());
}

TEST_F(PointImportRun, DxfOfEzdxfGivesTheExpectedPointsLayersAndTags)
{
    int status = 0;
    const std::string out = run(std::string("/usr/bin/python3 -B ") + FILES + " dxf '" + m_out.string() + "'", &status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<RowT> want = parseRows(fileText(m_out / "expected_dxf.csv"));
    ASSERT_EQ(want.size(), 9u);
    int n = 0;
    for (const char* name : {"R12.dxf", "R12crlf.dxf", "R2000.dxf", "R2000crlf.dxf"})
    {
        DxfImportC options;
        std::FILE* file = std::fopen((m_out / name).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(options.scanLayersAndTags(file, options.layers(), options.tags()), 0) << name;
        std::fclose(file);
        std::vector<std::string> layers;
        for (const DxfListEntryT& e : options.layers())
            layers.push_back(e.name);
        for (const char* layer : {"0", "Walls", "SurveyPts"})
            EXPECT_NE(std::find(layers.begin(), layers.end(), layer), layers.end()) << name << " " << layer;
        ASSERT_EQ(options.tags().size(), 1u) << name;
        EXPECT_STREQ(options.tags()[0].name, "PTID");
        EXPECT_EQ(options.tags()[0].selected, 0);
        // As the option dialog leaves it: the tag chosen, lines and block
        // references read.
        options.tags()[0].selected = 1;
        options.setReadLines(true);
        options.setReadBlockReferences(true);
        const std::string job = "DXF" + std::to_string(++n);
        options.setJobName(job.c_str());
        newFixedJob(job.c_str());
        int stored = 0;
        EXPECT_EQ(importDxf(options, m_out / name, stored), DxfImportC::RESULT_END) << name;
        EXPECT_EQ(stored, 9) << name;
        expectSame(name, pointsOf(job.c_str()), want);
    }
    EXPECT_TRUE(integrityProblems(m_root.host("Internal Memory/DB")).empty());
}

TEST_F(PointImportRun, CutFilesEndWithTheirErrorAndLeaveTheJobAsItWas)
{
    newFixedJob("SRC");
    for (int i = 0; i < 40; ++i)
        fixedPoint("SRC", ("C" + std::to_string(i)).c_str(), 10.0 + i, 20.0 + i, 1.0);
    ASSERT_EQ(exportLandXml("SRC", u"\\Hard Disk\\SRC.xml", true), XMLExportC::STEP_DONE);
    const std::string whole = fileText(m_root.host("Hard Disk/SRC.xml"));
    int status = 0;
    run(std::string("/usr/bin/python3 -B ") + FILES + " dxf '" + m_out.string() + "'", &status);
    ASSERT_EQ(status, 0);
    const std::string drawing = fileText(m_out / "R2000.dxf");

    newFixedJob("KEEP");
    fixedPoint("KEEP", "OLD1", 1.0, 2.0, 3.0);
    fixedPoint("KEEP", "OLD2", 4.0, 5.0, 6.0);
    const std::vector<RowT> before = pointsOf("KEEP");
    // Cut inside a point's numbers, after a whole point line, and inside a
    // tag; the drawing inside its entities and after a code line.
    const std::size_t middle = whole.find("<CgPoint", whole.size() / 2);
    const std::size_t numbers = whole.find('>', middle) + 4;
    for (const std::string& cut : {whole.substr(0, numbers), whole.substr(0, whole.find('\n', numbers) + 1),
                                   whole.substr(0, middle + 5)})
    {
        std::ofstream(m_out / "cut.xml", std::ios::binary) << cut;
        std::int32_t count = 0;
        EXPECT_NE(importLandXml("KEEP", m_out / "cut.xml", count), 0);
        EXPECT_GT(count, 0) << "points were stored before the cut";
        expectSame("LandXML cut", pointsOf("KEEP"), before);
    }
    const std::size_t entities = drawing.find("ENTITIES");
    for (const std::string& cut : {drawing.substr(0, drawing.find("LINE", entities)),
                                   drawing.substr(0, drawing.find("\n 10\n", drawing.find("LINE", entities)) + 5)})
    {
        std::ofstream(m_out / "cut.dxf", std::ios::binary) << cut;
        DxfImportC options;
        options.setJobName("KEEP");
        options.setReadLines(true);
        int stored = 0;
        EXPECT_EQ(importDxf(options, m_out / "cut.dxf", stored), DxfImportC::RESULT_ERROR);
        EXPECT_GT(stored, 0);
        expectSame("DXF cut", pointsOf("KEEP"), before);
    }
    EXPECT_TRUE(integrityProblems(m_root.host("Internal Memory/DB")).empty());
}

// The instrument's own device services and pools on a fresh root with the
// laid-out resources, the client on the simulator's cable port.
class PointImportSerialRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::copy(ORLA_RESOURCE_DIR, m_root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(m_sim.start(), plat::Rc::Ok);
        m_cable = m_sim.port(u"COM4:");
        ASSERT_NE(m_cable, nullptr);
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
        fs::create_directories(m_root.host("Internal Memory/DB"));
        FSJobC job;
        job.setName("CABLE");
        ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
        m_out = fs::path(m_root.outside()) / "files";
        fs::create_directories(m_out);
    }
    void TearDown() override
    {
        FSStorageC::destroyInstance();
        if (m_dunv != nullptr)
        {
            EXPECT_TRUE(m_dunv->Stop());
            EXPECT_TRUE(m_dunv->Cleanup());
            CDunvInterface::DestroyInstance();
        }
        m_sim.stop();
    }
    // Starts the client sending the file; every received line goes to the
    // handler, whose answer is sent back when the client waits for one.
    template <class HandlerT>
    std::string exchange(const fs::path& file, int linesPerAnswer, HandlerT handle)
    {
        const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                    "/tests/app/exchange/python/point_lines_serial_client.py '" +
                                    m_cable->clientPath + "' '" + file.string() + "' " +
                                    std::to_string(linesPerAnswer) + " 2>&1";
        // The serial transfer is open while the file comes, as the receive's
        // dialog holds it: its empty lines are lines of the file.
        m_dunv->enterSerialTransfer();
        FILE* client = ::popen(command.c_str(), "r");
        EXPECT_NE(client, nullptr);
        int received = 0;
        for (;;)
        {
            char line[1100] = {};
            if (!eventually([&] { return m_dunv->receiveRS232Message(line, sizeof line) == 0; },
                            std::chrono::seconds(20)))
            {
                ADD_FAILURE() << "no line after " << received;
                break;
            }
            if (line[0] == '\x1A')
                break;
            ++received;
            // The serial interface hands the line without its line end.
            line[std::strcspn(line, "\r\n")] = '\0';
            const int result = handle(line);
            if (received % linesPerAnswer == 0)
                EXPECT_EQ(devSendRS232Message(std::to_string(result).c_str()), 0);
        }
        m_dunv->leaveSerialTransfer();
        EXPECT_EQ(devSendRS232Message(("lines " + std::to_string(received)).c_str()), 0);
        std::string output;
        char buf[256];
        while (client != nullptr && std::fgets(buf, sizeof buf, client) != nullptr)
            output += buf;
        EXPECT_EQ(client != nullptr ? ::pclose(client) : -1, 0) << output;
        return output;
    }
    TempRootC m_root;
    InstrumentSimC m_sim;
    const InstrumentSimC::PortT* m_cable = nullptr;
    CDunvInterface* m_dunv = nullptr;
    fs::path m_out;
};

TEST_F(PointImportSerialRun, ALandXmlDocumentLineByLine)
{
    int status = 0;
    const fs::path doc = m_out / "pretty.xml";
    run(std::string("/usr/bin/python3 -B ") + FILES + " landxml '" + doc.string() + "' '" +
            (m_out / "pretty.csv").string() + "'",
        &status);
    ASSERT_EQ(status, 0);
    std::int32_t count = 0;
    {
        ImportTransactionC transaction;
        XMLImportSerial reader("CABLE");
        exchange(doc, 1, [&](const char* line) {
            std::int32_t mode = IMPORT_NO_CHECK;
            return static_cast<int>(reader.importLine(line, count, mode, nullptr));
        });
        EXPECT_EQ(reader.endOfInput(), 0);
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(count, 42);
    expectSame("serial LandXML", pointsOf("CABLE"), parseRows(fileText(m_out / "pretty.csv")));
}

TEST_F(PointImportSerialRun, ADxfDrawingPairByPair)
{
    int status = 0;
    run(std::string("/usr/bin/python3 -B ") + FILES + " dxf '" + m_out.string() + "'", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(devSetSysValue(505, 1.0, false), 0);
    ASSERT_EQ(devSetSysValue(506, 1.0, false), 0);
    ASSERT_EQ(devSetSysValue(507, -999.9999, false), 0);
    ASSERT_EQ(devSetSysAscii(508, "PTID"), 0);
    ASSERT_EQ(devSetSysAscii(509, "Dxf_"), 0);
    int stored = 0;
    {
        ImportTransactionC transaction;
        DxfImportC reader;
        reader.takeSerialOptions("CABLE");
        exchange(m_out / "R12crlf.dxf", 1, [&](const char* line) {
            const short result = reader.importReceivedLine(line);
            stored += result == DxfImportC::RESULT_STORED ? 1 : 0;
            return result == DxfImportC::RESULT_STORED ? 0 : static_cast<int>(result);
        });
        EXPECT_TRUE(transaction.commit());
    }
    // One result a received line: the line that stores a LINE's start and
    // end answers once.
    EXPECT_EQ(stored, 8);
    expectSame("serial DXF", pointsOf("CABLE"), parseRows(fileText(m_out / "expected_dxf.csv")));
}
} // namespace pointimportrun
