// The jobs the headless runs of the real starter leave (the survey with its
// set station, the set orientation on two backsights, the free station;
// folders named in ORLA_LANDXML_JOBS as name=folder,...) exported to files
// the way the export dialog will: an XMLExportUSBC on the stick, outputStep
// on each tick until 29. A fixed-point job (coordinate export) and the
// survey's job in feet and mil go the same way. Each file and its job go to
// ORLA_LANDXML_OUT for the independent checker (check_landxml.py: xmllint,
// python3-lxml, sqlite3).
// The serial export over the cable port: the real device services on the
// simulator's links, a python3-serial client that opens the line, joins the
// steps up to the end-of-file character and reads the document with lxml.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LandXmlFixture.h"
#include "app/framework/DevFacade.h"
#include "devices/interface/CDunvInterface.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;
using namespace landxmltest;

// The name of the job a job file holds (its information table), and how
// many measurements.
std::string jobNameOf(const fs::path& db, int* measurements = nullptr)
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
        statement = nullptr;
        if (measurements != nullptr &&
            sqlite3_prepare_v2(handle, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 10", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            *measurements = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return name;
}

class LandXmlRunJobs : public LandXmlFixture
{
protected:
    // Exports the job as the file export dialog will: one outputStep per
    // tick until 29; the file and the job file go to the checker's folder.
    void exportTo(const std::string& caseName, const std::string& job, bool coordinates, const fs::path& db)
    {
        fs::create_directories(m_root.host("Hard Disk"));
        const std::u16string file = u"\\Hard Disk\\" + std::u16string(caseName.begin(), caseName.end()) + u".xml";
        short result = 0;
        int ticks = 0;
        {
            XMLExportUSBC writer(file.c_str(), std::u16string(job.begin(), job.end()).c_str(), coordinates);
            while (result == 0 && ticks < 100000)
            {
                result = writer.outputStep();
                ++ticks;
            }
            EXPECT_GT(writer.getRecordsDone(), 0) << caseName;
        }
        ASSERT_EQ(result, XMLExportC::STEP_DONE) << caseName;
        const char* out = std::getenv("ORLA_LANDXML_OUT");
        if (out == nullptr || *out == 0)
            return;
        const fs::path folder = fs::path(out) / caseName;
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(m_root.host("Hard Disk/" + caseName + ".xml"), folder / "export.xml");
        FSStorageC::destroyInstance();
        fs::copy_file(db, folder / "job.db");
        std::ofstream(folder / "kind.txt") << (coordinates ? "coordinates\n" : "full\n");
    }

    // The runs' job files: name=folder pairs.
    static std::vector<std::pair<std::string, std::string>> runFolders()
    {
        std::vector<std::pair<std::string, std::string>> out;
        const char* list = std::getenv("ORLA_LANDXML_JOBS");
        std::stringstream items(list != nullptr ? list : "");
        std::string item;
        while (std::getline(items, item, ','))
            if (const std::size_t eq = item.find('='); eq != std::string::npos)
                out.emplace_back(item.substr(0, eq), item.substr(eq + 1));
        return out;
    }

    // Copies the run's job files into the root; the job holding
    // measurements and its file.
    std::pair<std::string, fs::path> takeRunJob(const std::string& folder)
    {
        FSStorageC::destroyInstance();
        std::pair<std::string, fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
        {
            if (entry.path().extension() != ".db")
                continue;
            const fs::path to = fs::path(m_root.host("Internal Memory/DB")) / entry.path().filename();
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
            int measurements = 0;
            const std::string name = jobNameOf(to, &measurements);
            if (!name.empty() && measurements > 0 && found.first.empty() && name != JOB)
                found = {name, to};
        }
        return found;
    }
};

TEST_F(LandXmlRunJobs, TheRunsJobsAndAFixedPointJobExportToFiles)
{
    // CTest names the runs' folders; run alone, only the fixed-point job.
    const auto runs = runFolders();
    for (const auto& [name, folder] : runs)
    {
        SCOPED_TRACE(name);
        const auto [job, db] = takeRunJob(folder);
        ASSERT_FALSE(job.empty()) << "no job file in " << folder;
        exportTo(name, job, false, db);
        if (name == "survey")
        {
            // The same job in feet, angles in mil (written in degrees).
            ASSERT_EQ(devSetStatus(41, 2), 0);
            ASSERT_EQ(devSetStatus(40, 3), 0);
            exportTo("survey-feet", job, false, db);
            ASSERT_EQ(devSetStatus(41, 0), 0);
            ASSERT_EQ(devSetStatus(40, 0), 0);
        }
    }

    // A fixed-point job: a Latin-1 id, a height-only point, a point with
    // nothing and a repeated id.
    makeJob(FIXED_JOB, FS_CONTENT_FIXPOINT);
    fixedPoint(FIXED_JOB, "F1", 1000.125, 2000.5, 101.25);
    fixedPoint(FIXED_JOB, "F\xB0" "2", 1010.0, 2010.0, INVALID_DOUBLE);
    fixedPoint(FIXED_JOB, "H3", INVALID_DOUBLE, INVALID_DOUBLE, 99.5);
    fixedPoint(FIXED_JOB, "N4", INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
    fixedPoint(FIXED_JOB, "F1", -5.5, -6.75, 0.0);
    fs::path db;
    for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        if (jobNameOf(entry.path()) == FIXED_JOB)
            db = entry.path();
    ASSERT_FALSE(db.empty());
    exportTo("fixed", FIXED_JOB, true, db);
}

// ---- serial ------------------------------------------------------------------------

// The instrument's own device services and pools on a fresh root with the
// laid-out resources, not the fixture's.
TEST(LandXmlSerialRun, AClientOnTheCablePortJoinsTheStepsIntoTheDocument)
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

    // A small job: a station, an orientation, three measured points, one
    // with a Latin-1 id.
    fs::create_directories(root.host("Internal Memory/DB"));
    LandXmlFixture::makeJobNamed(JOB);
    LandXmlFixture::corrections();
    LandXmlFixture::station("ST1", 100.0, 200.0, 10.0);
    LandXmlFixture::orientation(1);
    for (const char* id : {"P1", "P2", "P\xE9" "3"})
        LandXmlFixture::measurement(id, 1.0, 1.5, 20.0);

    const std::string command = "/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                "/tests/app/exchange/python/landxml_serial_client.py '" +
                                cable->clientPath + "' 4 2>&1";
    FILE* client = ::popen(command.c_str(), "r");
    ASSERT_NE(client, nullptr);
    // The client opens the line; replies go to the channel that spoke last.
    char line[1100] = {};
    EXPECT_TRUE(eventually([&] { return dunv->receiveRS232Message(line, sizeof line) == 0; },
                           std::chrono::seconds(20)));
    EXPECT_STREQ(line, "LANDXML");

    short result = 0;
    int steps = 0;
    {
        XMLExportSerialC writer(u"SITE", false);
        char buffer[OUTPUT_LINE_SIZE];
        std::int16_t crLf = 0;
        while (result == 0 && steps < 1000)
        {
            result = writer.outputStep(buffer, sizeof buffer, crLf);
            ++steps;
        }
    }
    EXPECT_EQ(result, XMLExportC::STEP_DONE);
    // The serial export dialog's end of the transfer.
    EXPECT_EQ(devSendRS232Message("\x1A"), 0);

    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, client) != nullptr)
        output += buf;
    EXPECT_EQ(::pclose(client), 0) << output;
    EXPECT_NE(output.find("points 4"), std::string::npos) << output;

    FSStorageC::destroyInstance();
    EXPECT_TRUE(dunv->Stop());
    EXPECT_TRUE(dunv->Cleanup());
    CDunvInterface::DestroyInstance();
    sim.stop();
}
} // namespace
