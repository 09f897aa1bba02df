// The job export on jobs of the real instrument, driven as the export
// dialogs will: the output object on the file device with data.tmp of the
// export memory as its file, the exporter constructed and started, stepped
// until 13 or 15, the output object cleaned up and data.tmp copied to the
// target name.
// - The job a headless run leaves (folder in ORLA_JOB_EXPORT_JOBS: the
//   survey's run, and the coded survey's with a free code and a thematic
//   code with attributes) as GSI8 under masks 0, 1 and 2, GSI16, a CSV-like
//   user format and DXF.FRT into ORLA_JOB_EXPORT_OUT, with the job file beside them, for the
//   independent checker (check_job_export.py: its own GSI reader, csv,
//   python3-ezdxf, the job read back by run_job_records).
// - The serial send: the real device services on the simulator's links, the
//   output object on the serial device, a python3-serial client on COM4 that
//   receives the same GSI lines as the file holds.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ExchangeFixture.h"
#include "app/exchange/export/JobMeasC.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSStorageC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/FileSystem.h"
#include "platform/InstrumentRoot.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace jobexportrun
{
namespace fs = std::filesystem;

const unsigned short STATUS_GSI16 = 137;
const unsigned short STATUS_MASK = 135;
// The CSV-like user format: id, Hz, V, slope distance (system units), the
// coordinates and the linked code of each measurement, and a row for each
// code record with its code and first four attribute values.
const char* const CSV_FORMAT = "@frt_orig\r\n%N CSV test\r\n@BA\"id,hz,v,slope,e,n,h,code\"\r\n"
                               "$M \"%s,%.9f,%.9f,%.4f,%.4f,%.4f,%.4f,%s\"011021022031081082083041\r\n"
                               "$C \"code,%s,%s,%s,%s,%s\"041042043044045\r\n";

// The same columns for the programs' jobs, where a value the record does
// not hold leaves its cell empty: the format's missing text ("@Df", a
// directive of the first format version) is empty.
const char* const PROGRAM_CSV_FORMAT = "@t:FRT\n@i:CSV\n\n\n\n\n\n\n%N CSV test\n\n@Df\n"
                                       "$1400000\"id,hz,v,slope,e,n,h,code\"\n"
                                       "$1710000\"%s,%.9f,%.9f,%.4f,%.4f,%.4f,%.4f,%s\"0110000001100800000021008000000220080000003100800000081008000000820080000008301100000041\n"
                                       "$1712000\"code,%s,%s,%s,%s,%s\"0110000004101100000042011000000430110000004401100000045\n";

// The job export as the dialogs will drive it, into the target (a path of
// the root); the last step result (-1: not started).
short exportJobTo(const char* job, const std::u16string& target)
{
    const std::u16string scratch = GsiCodecC::scratchFilePath();
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
    output->SetFileName(scratch.c_str());
    short result = -1;
    {
        JobMeasC exporter(job, false, true, true);
        if (exporter.startJob() == 1)
            for (int i = 0; i < 100000; ++i)
            {
                result = exporter.step();
                if (result == JobMeasC::STEP_DONE || result == JobMeasC::STEP_ERROR)
                    break;
            }
    }
    GsiPrintfOutputHelperC::CleanUp();
    if (plat::copyFile(scratch, target, false) != plat::Rc::Ok)
        return -2;
    devDeleteFile(scratch.c_str(), true);
    return result;
}

std::string jobNameOf(const fs::path& db)
{
    sqlite3* handle = nullptr;
    std::string name;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT fs_value FROM fs_info WHERE fs_key = 'fsjobname'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return name;
}

class JobExportRunJobs : public exchangetest::ExchangeFixture
{
protected:
    void TearDown() override
    {
        CFormat::instance().reset();
        ExchangeFixture::TearDown();
    }
    void writeText(const std::string& relative, const std::string& text) const
    {
        fs::create_directories(fs::path(m_root.host(relative)).parent_path());
        std::ofstream(m_root.host(relative), std::ios::binary) << text;
    }
};

TEST_F(JobExportRunJobs, TheSurveyRunsJobInGsiUserFormatAndDxf)
{
    const char* from = std::getenv("ORLA_JOB_EXPORT_JOBS");
    const char* to = std::getenv("ORLA_JOB_EXPORT_OUT");
    if (from == nullptr || *from == 0 || to == nullptr || *to == 0)
        GTEST_SKIP() << "run by CTest after the survey's run";
    FSStorageC::destroyInstance();
    std::string job;
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().extension() == ".db")
        {
            fs::copy_file(entry.path(), fs::path(m_root.host("Internal Memory/DB")) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
            if (job.empty())
                job = jobNameOf(entry.path());
        }
    ASSERT_FALSE(job.empty()) << "no job file in " << from;
    fs::create_directories(m_root.host("Application Data"));
    fs::copy_file(fs::path(ORLA_RESOURCE_DIR) / "Application Data" / "DXF.FRT", m_root.host("Application Data/DXF.FRT"),
                  fs::copy_options::overwrite_existing);
    writeText("Internal Memory/Formats/05-csv.frt", CSV_FORMAT);
    fs::create_directories(m_root.host("Hard Disk"));

    struct CaseT
    {
        const char* file;
        short format;
        short mask;
        short gsi16;
    };
    const CaseT cases[] = {
        {"gsi8-mask0.gsi", 0, 0, 0}, {"gsi8-mask1.gsi", 0, 1, 0}, {"gsi8-mask2.gsi", 0, 2, 0},
        {"gsi16-mask2.gsi", 0, 2, 1}, {"gsi16-mask0.gsi", 0, 0, 1}, {"user.csv", 5, 0, 0},
        {"points.dxf", 4, 0, 0},
    };
    const fs::path out(to);
    fs::remove_all(out);
    fs::create_directories(out);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(devSetStatus(STATUS_MASK, c.mask), 0);
        ASSERT_EQ(devSetStatus(STATUS_GSI16, c.gsi16), 0);
        FormatListC list(false);
        ASSERT_EQ(list.selectFormat(c.format), 1);
        const std::string name(c.file);
        const std::u16string target = u"\\Hard Disk\\" + std::u16string(name.begin(), name.end());
        EXPECT_EQ(exportJobTo(job.c_str(), target), JobMeasC::STEP_DONE);
        fs::copy_file(m_root.host("Hard Disk/" + name), out / name);
    }
    FSStorageC::destroyInstance();
    fs::create_directories(out / "root" / "Internal Memory" / "DB");
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().extension() == ".db")
            fs::copy_file(entry.path(), out / "root" / "Internal Memory" / "DB" / entry.path().filename());
    std::ofstream(out / "job.txt") << job << "\n";
}

// The jobs the program runs leave (ORLA_PROGRAM_RUN_JOBS: NAME=FOLDER,...),
// each as GSI8 and GSI16 (mask 0, the default) and the CSV-like user format
// into ORLA_JOB_EXPORT_OUT as NAME.gsi8, NAME.gsi16 and NAME.csv.
TEST_F(JobExportRunJobs, TheProgramRunsJobsInGsiAndAUserFormat)
{
    const char* runs = std::getenv("ORLA_PROGRAM_RUN_JOBS");
    const char* to = std::getenv("ORLA_JOB_EXPORT_OUT");
    if (runs == nullptr || *runs == 0 || to == nullptr || *to == 0)
        GTEST_SKIP() << "run by CTest after the program runs";
    writeText("Internal Memory/Formats/05-csv.frt", PROGRAM_CSV_FORMAT);
    fs::create_directories(m_root.host("Hard Disk"));
    const fs::path out(to);
    fs::remove_all(out);
    fs::create_directories(out);
    std::istringstream list(runs);
    std::string entry;
    while (std::getline(list, entry, ','))
    {
        const std::string name = entry.substr(0, entry.find('='));
        const fs::path from = entry.substr(entry.find('=') + 1);
        SCOPED_TRACE(name);
        FSStorageC::destroyInstance();
        for (const auto& old : fs::directory_iterator(m_root.host("Internal Memory/DB")))
            fs::remove(old.path());
        std::string job;
        for (const auto& file : fs::directory_iterator(from))
            if (file.path().extension() == ".db")
            {
                fs::copy_file(file.path(), fs::path(m_root.host("Internal Memory/DB")) / file.path().filename());
                if (job.empty() || jobNameOf(file.path()) == "DEFAULT")
                    job = jobNameOf(file.path());
            }
        ASSERT_FALSE(job.empty()) << "no job file in " << from;
        struct CaseT
        {
            const char* suffix;
            short format;
            short gsi16;
        };
        for (const CaseT& c : {CaseT{".gsi8", 0, 0}, CaseT{".gsi16", 0, 1}, CaseT{".csv", 5, 0}})
        {
            ASSERT_EQ(devSetStatus(STATUS_MASK, 0), 0);
            ASSERT_EQ(devSetStatus(STATUS_GSI16, c.gsi16), 0);
            FormatListC formats(false);
            ASSERT_EQ(formats.selectFormat(c.format), 1);
            const std::string file = name + c.suffix;
            EXPECT_EQ(exportJobTo(job.c_str(), u"\\Hard Disk\\" + std::u16string(file.begin(), file.end())),
                      JobMeasC::STEP_DONE)
                << file;
            fs::copy_file(m_root.host("Hard Disk/" + file), out / file, fs::copy_options::overwrite_existing);
        }
    }
    FSStorageC::destroyInstance();

    // Whole lines, as the programs showed their points: the stake-out's typed
    // id; the hidden points of the offsets and the rod with the coordinates
    // they hold and no observation word (their record holds none: zeros there
    // put them at the station), the single distance's missing height left
    // out, their user-format rows' observation cells empty; the rod's prisms
    // with the station's instrument height (1.5 m); a height-transfer
    // measurement.
    struct LineT
    {
        const char* file;
        std::size_t index;
        const char* line;
    };
    const LineT lines[] = {
        {"stakeout.gsi16", 0,
         "*110001+0000000000000071 21.332+0000000000000000 22.332+0000000009999999 31...0+0000000000030000 "
         "51....+000000000000-034 87...0+0000000000000000 88...0+0000000000000000 "},
        {"offsets.gsi8", 0, "110001+00000001 81...0+00100872 82...0+00209962 83...0+00011500 "},
        {"offsets.gsi16", 1, "*110002+0000000000000002 81...0+0000000000098000 82...0+0000000000210000 "},
        {"hiddenpoint.gsi8", 1,
         "110002+00000002 21.332+00000000 22.332+09444445 31...0+00010452 51....+0000-034 87...0+00000000 "
         "88...0+00001500 "},
        {"hiddenpoint.gsi16", 2,
         "*110003+0000000000000003 81...0+0000000000100000 82...0+0000000000211237 83...0+0000000000014233 "},
        {"hiddenpoint.csv", 3, "3,,,,100.0000,211.2374,14.2329,"},
        {"offsets.csv", 1, "1,,,,100.8716,209.9619,11.5000,"},
        {"offsets.csv", 2, "2,,,,98.0000,210.0000,,"},
        {"height.gsi8", 0,
         "110001+00000103 21.332+01666667 22.332+10000000 31...0+00056569 51....+0000-034 87...0+00001500 "
         "88...0+00001500 "},
        {"height.csv", 1, "103,0.261799400,1.570796300,56.5685,114.6410,254.6410,10.0002,"},
    };
    for (const LineT& l : lines)
    {
        std::ifstream in(out / l.file, std::ios::binary);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            read.push_back(line);
        }
        ASSERT_LT(l.index, read.size()) << l.file;
        EXPECT_EQ(read[l.index], l.line) << l.file << " line " << l.index;
    }
}

// The instrument's own device services and pools on a fresh root with the
// laid-out resources, not the fixture's.
TEST(JobExportSerialRun, TheSameGsiLinesArriveOnTheCablePort)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    InstrumentSimC sim;
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    const InstrumentSimC::PortT* cable = sim.port(u"COM4:");
    ASSERT_NE(cable, nullptr);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    ASSERT_TRUE(dunv->Init());
    ASSERT_TRUE(dunv->Start());

    // A station and three measurements, one with a Latin-1 id.
    fs::create_directories(root.host("Internal Memory/DB"));
    FSJobC job;
    job.setName("CABLE");
    ASSERT_TRUE(job.store());
    FSCorrectionsC corrections;
    corrections.setJobName("CABLE");
    ASSERT_TRUE(corrections.store());
    FSStationC station;
    station.setJobName("CABLE");
    station.setPointId("ST1");
    station.setEasting(100.0);
    station.setNorthing(200.0);
    station.setHeight(10.0);
    ASSERT_TRUE(station.store());
    const char* ids[] = {"P1", "P2", ("P\xE9" "3")};
    for (int i = 0; i < 3; ++i)
    {
        FSMeasurementC m;
        m.setJobName("CABLE");
        m.setAppId(107);
        m.setPointId(ids[i]);
        m.setHz(0.25 * (i + 1));
        m.setV(1.5);
        m.setSlopeDistance(20.0 + i);
        m.setHasDistance(true);
        ASSERT_TRUE(m.store());
    }
    ASSERT_EQ(devSetStatus(STATUS_MASK, 2), 0);
    ASSERT_EQ(devSetStatus(FormatListC::STATUS_SELECTED, 0), 0);

    // The lines the file export writes.
    fs::create_directories(root.host("Hard Disk"));
    ASSERT_EQ(exportJobTo("CABLE", u"\\Hard Disk\\cable.gsi"), JobMeasC::STEP_DONE);
    std::ifstream file(root.host("Hard Disk/cable.gsi"), std::ios::binary);
    std::stringstream expected;
    expected << file.rdbuf();
    ASSERT_FALSE(expected.str().empty());
    const fs::path expectedFile = fs::path(root.outside()) / "expected.gsi";
    std::ofstream(expectedFile, std::ios::binary) << expected.str();

    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/app/exchange/python/gsi_serial_client.py '" +
                                cable->clientPath + "' '" + expectedFile.string() + "' 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);
    // The client opens the line; lines go to the channel that spoke last.
    char line[1100] = {};
    EXPECT_TRUE(eventually([&] { return dunv->receiveRS232Message(line, sizeof line) == 0; },
                           std::chrono::seconds(20)));
    EXPECT_STREQ(line, "GSI");

    GsiPrintfOutputHelperC::Instance()->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_SERIAL);
    short result = -1;
    {
        JobMeasC exporter("CABLE", false, true, true);
        ASSERT_EQ(exporter.startJob(), 1);
        for (int i = 0; i < 1000; ++i)
        {
            result = exporter.step();
            if (result == JobMeasC::STEP_DONE || result == JobMeasC::STEP_ERROR)
                break;
        }
    }
    GsiPrintfOutputHelperC::CleanUp();
    EXPECT_EQ(result, JobMeasC::STEP_DONE);
    // The serial send dialog's end of the transfer.
    EXPECT_EQ(devSendRS232Message("\x1A"), 0);

    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        output += buf;
    EXPECT_EQ(::pclose(client), 0) << output;
    EXPECT_NE(output.find("lines 4"), std::string::npos) << output;

    FSStorageC::destroyInstance();
    EXPECT_TRUE(dunv->Stop());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
    sim.stop();
}
} // namespace jobexportrun
