// The job the survey's headless run leaves (station, corrections, coded
// measurements; its folder in ORLA_IDEX_JOBS) exported as IDEX to a file the
// way the export dialog will: an IdexFileExportC on the stick, outputStep on
// each tick until 29; the same job in feet and degrees, a small job of the
// test's own in metres and in feet and mil, a fixed-point job
// and the code list the same way. Each file and its job file go to
// ORLA_IDEX_OUT for the independent reader (check_idex_export.py).
// Over the simulator's cable port with line acknowledgement on, the block
// writer sends the header and the points to a python3-serial client that
// answers "?" per line; a client that answers "x" once ends the transfer.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "IdexWriterFixture.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "devices/interface/CDunvInterface.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;
using namespace idexwritertest;

// The name of the job a job file holds and how many measurements it has.
std::string jobOfFile(const fs::path& db, int& measurements)
{
    sqlite3* handle = nullptr;
    std::string name;
    measurements = 0;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle,
                               "SELECT (SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname'), "
                               "(SELECT count(*) FROM fs_main WHERE fs_itemtype = 10)",
                               -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
        {
            if (sqlite3_column_text(statement, 0) != nullptr)
                name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            measurements = sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return name;
}

class IdexRunJobs : public IdexWriterFixture
{
protected:
    // The job file of a job name in the root.
    fs::path fileOfJob(const std::string& job)
    {
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        {
            int measurements = 0;
            if (jobOfFile(entry.path(), measurements) == job)
                return entry.path();
        }
        return {};
    }
    void exportTo(const std::string& caseName, const std::string& job, std::int32_t kind, const char* kindText)
    {
        fs::create_directories(m_root.host("Hard Disk"));
        const std::u16string file = u"\\Hard Disk\\" + std::u16string(caseName.begin(), caseName.end()) + u".idx";
        short result = 0;
        {
            IdexFileExportC exporter(file.c_str(), std::u16string(job.begin(), job.end()).c_str(), kind);
            for (int tick = 0; tick < 100000 && result == 0; ++tick)
                result = exporter.outputStep();
            EXPECT_GT(exporter.getWrittenCount(), 0) << caseName;
        }
        ASSERT_EQ(result, IdexWriterC::STEP_DONE) << caseName;
        const char* out = std::getenv("ORLA_IDEX_OUT");
        if (out == nullptr || *out == 0)
            return;
        const fs::path db = fileOfJob(kind == IdexWriterC::KIND_CODE_LIST ? FS_CODELIST_JOB : job);
        ASSERT_FALSE(db.empty()) << caseName;
        const fs::path folder = fs::path(out) / caseName;
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(m_root.host("Hard Disk/" + caseName + ".idx"), folder / "export.idx");
        FSStorageC::destroyInstance();
        fs::copy_file(db, folder / "job.db");
        std::ofstream(folder / "kind.txt") << kindText << "\n";
    }
};

TEST_F(IdexRunJobs, TheSurveyRunsJobAFixedPointJobAndTheCodeListExportToFiles)
{
    // CTest names the run's folder; run alone, the fixed points and codes.
    if (const char* folder = std::getenv("ORLA_IDEX_JOBS"); folder != nullptr && *folder != 0)
    {
        FSStorageC::destroyInstance();
        std::string job;
        for (const auto& entry : fs::directory_iterator(folder))
        {
            if (entry.path().extension() != ".db")
                continue;
            const fs::path to = fs::path(m_root.host("Internal Memory/DB")) / entry.path().filename();
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
            int measurements = 0;
            const std::string name = jobOfFile(to, measurements);
            if (measurements > 0 && job.empty() && name != JOB)
                job = name;
        }
        ASSERT_FALSE(job.empty()) << "no job with measurements in " << folder;
        exportTo("survey", job, IdexWriterC::KIND_MEASUREMENTS, "measurements");
        ASSERT_EQ(devSetStatus(41, 1), 0);
        ASSERT_EQ(devSetStatus(40, 1), 0);
        exportTo("survey-feet", job, IdexWriterC::KIND_MEASUREMENTS, "measurements");
        ASSERT_EQ(devSetStatus(41, 0), 0);
        ASSERT_EQ(devSetStatus(40, 0), 0);
    }
    // A small job of this fixture: two stations, one coded point, a flagged
    // one, one counted counterclockwise, one without distance, one face II.
    corrections();
    codedStation("S\"1", "WALL");
    FSCodingSchemeC scheme;
    scheme.setAttributeName(0, "Height");
    const FSRecordRefT schemeRef = store(scheme);
    FSThematicCodingValueC coding;
    coding.setCode("TREE");
    coding.setPointId("T1");
    coding.setAttributeValue(0, "4.5");
    coding.setAttributeType(0, 2);
    coding.setCodingSchemeRef(schemeRef);
    const FSRecordRefT codingRef = store(coding);
    {
        FSMeasurementC m;
        m.setPointId("T1");
        m.setHz(0.5);
        m.setV(1.4);
        m.setHasDistance(true);
        m.setSlopeDistance(12.5);
        m.setHzRight(true);
        m.setLinkedRef(codingRef);
        store(m);
    }
    observation("GONE", 1.0, 1.5, 10.0, true);
    corrections();
    station("S2", 150.0, 250.0, 12.0);
    observation("CCW", 2.0, 1.6, 30.0, false, false);
    observation("NODIST", 3.0, 1.7, 0.0);
    observation("FACE2", 4.0, 4.5, 20.0);
    exportTo("site", JOB, IdexWriterC::KIND_MEASUREMENTS, "measurements");
    ASSERT_EQ(devSetStatus(41, 2), 0);
    ASSERT_EQ(devSetStatus(40, 3), 0);
    exportTo("site-feet-mil", JOB, IdexWriterC::KIND_MEASUREMENTS, "measurements");
    ASSERT_EQ(devSetStatus(41, 0), 0);
    ASSERT_EQ(devSetStatus(40, 0), 0);

    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    fixedPoint(FIXED_JOB, "F1", 1000.125, 2000.5, 101.25);
    fixedPoint(FIXED_JOB, "F\xB0" "2", 1010.0, 2010.0, INVALID_DOUBLE);
    fixedPoint(FIXED_JOB, "H3", INVALID_DOUBLE, INVALID_DOUBLE, 99.5);
    fixedPoint(FIXED_JOB, "N4", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
    fixedPoint(FIXED_JOB, "Q\"5", -5.5, -6.75, 0.0);
    exportTo("fixed", FIXED_JOB, IdexWriterC::KIND_FIXED_POINTS, "fixed");
    code("TREE", "Tree \"old\"", 5, 1, {{"Height", 2, "12.5", 2}, {"Species", 3, "Oak", 1}, {"Zero", 0, "", 0}});
    code("KERB", "Kerb", -1, 2, {{"Count", 1, "7", 0}});
    code("AREA", "Area", 0, 9, {});
    exportTo("codes", FIXED_JOB, IdexWriterC::KIND_CODE_LIST, "codes");
}

// ---- serial ------------------------------------------------------------------------

// The instrument's own device services on a fresh root with the laid-out
// resources; the client's mode: "ack" or "refuse N".
std::string serialRun(const std::string& mode, short& header, short& points)
{
    TempRootC root;
    EXPECT_TRUE(root.valid());
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    InstrumentSimC sim;
    EXPECT_EQ(sim.start(), plat::Rc::Ok);
    const InstrumentSimC::PortT* cable = sim.port(u"COM4:");
    EXPECT_NE(cable, nullptr);
    if (cable == nullptr)
        return "";
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EXPECT_TRUE(dunv->Init());
    EXPECT_TRUE(dunv->Start());

    fs::create_directories(root.host("Internal Memory/DB"));
    IdexWriterFixture::makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    for (int i = 1; i <= 5; ++i)
        IdexWriterFixture::fixedPoint(FIXED_JOB, ("P" + std::to_string(i)).c_str(), 100.0 * i, 200.0 * i, 1.0 * i);
    devSetSysAscii(913, FIXED_JOB);

    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/app/exchange/python/idex_export_client.py '" +
                                cable->clientPath + "' " + mode + " 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    EXPECT_NE(client, nullptr);
    // The client opens the line; replies go to the channel that spoke last.
    char line[1100] = {};
    EXPECT_TRUE(eventually([&] { return dunv->receiveRS232Message(line, sizeof line) == 0; },
                           std::chrono::seconds(20)));
    EXPECT_STREQ(line, "IDEX");

    GsiPrintfOutputHelperC::Instance()->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_SERIAL);
    setLineAcknowledgement(true);
    header = idexWriteBlock(0, 0, 1, 1);
    points = header == 0 ? idexWriteBlock(29, 0, 1, 1) : header;
    setLineAcknowledgement(false);
    GsiPrintfOutputHelperC::CleanUp();
    // The end of the transfer.
    if (points == 0)
        EXPECT_EQ(devSendRS232Message("\x1A"), 0);

    std::string output;
    char buf[256];
    while (client != nullptr && std::fgets(buf, sizeof buf, client) != nullptr)
        output += buf;
    EXPECT_EQ(client != nullptr ? ::pclose(client) : -1, 0) << output;

    FSStorageC::destroyInstance();
    EXPECT_TRUE(dunv->Stop());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
    sim.stop();
    setOutputStatus(0);
    return output;
}

TEST(IdexSerialRun, AClientAcknowledgingEveryLineReadsTheHeaderAndThePoints)
{
    short header = -1, points = -1;
    const std::string output = serialRun("ack", header, points);
    EXPECT_EQ(header, 0);
    EXPECT_EQ(points, 0);
    EXPECT_NE(output.find("points 5"), std::string::npos) << output;
}

TEST(IdexSerialRun, AClientRefusingALineEndsTheTransferWith23)
{
    short header = -1, points = -1;
    const std::string output = serialRun("refuse 5", header, points);
    EXPECT_EQ(header, 23);
    EXPECT_NE(output.find("refused line 5, then @W127"), std::string::npos) << output;
}
} // namespace
