// The job transfers of the real instrument driven by an outside computer:
// the headless starter with its in-process simulator and a python3-serial
// client (tests/integration/python/job_transfer_client.py) on the cable
// port, each run on its own fresh root, the job files read back with
// Python's sqlite3.
//  - Points: 1,200 GSI16 point lines into a new job and back again; the
//    computer's "c" cancelling a receive and ending an IDEX receive, and a
//    lone "c" with no transfer open answered "?".
//  - CAD: the CAD point lines, acknowledged and refused.
//  - LandXML (the output format of the root's default status 136): a
//    document received into a job and the job's document sent back,
//    accepted by xmllint.
//  - Survey: the measurements of the survey's headless run (its job files
//    in ORLA_SERIAL_ONLINE_JOBS, set by CTest after that run) as GSI lines,
//    read back by the exchange formats' GSI reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "integration/PythonClientRun.h"
#include "integration/StarterRunFixture.h"
#include "support/TempRootC.h"

namespace
{
const char* const TRANSFER_SCENE = R"(station 0 0 0 0
orientation 0
telescope 180 90.0001
rate 20
temperature 12
pressure 1013.25
humidity 60
target P 0 -100 -0.000174533 7 0
)";

void runClient(const char* mode)
{
    TempRootC root;
    pythonclient::layRoot(root, TRANSFER_SCENE);
    if (::testing::Test::HasFatalFailure())
        return;
    std::string report;
    EXPECT_EQ(pythonclient::run("job_transfer_client.py", root, mode, report), 0) << report;
}

TEST(SerialJobTransferRun, PointsBothWaysOverTheCable)
{
    runClient("points");
}

TEST(SerialJobTransferRun, CadLinesAcknowledgedAndRefused)
{
    runClient("cad");
}

// A GSI coordinate in a unit the format does not define, or beyond what a
// job holds, is refused with the receive's error, once (the next answer is
// the next line's), and never stored as 0.
TEST(SerialJobTransferRun, CoordinatesAJobCannotHoldAreRefused)
{
    runClient("refused");
}

class SerialJobTransferLandXmlRun : public starterframes::StarterRunC
{
};

TEST_F(SerialJobTransferLandXmlRun, ADocumentReceivedAndSentBack)
{
    setDefaultStatus({{136, 2}});
    std::filesystem::create_directories(root.host("sim"));
    std::ofstream(root.host("sim/scene.txt")) << TRANSFER_SCENE;
    std::string report;
    EXPECT_EQ(pythonclient::run("job_transfer_client.py", root, "landxml", report), 0) << report;
}

TEST(SerialJobTransferRun, SurveyMeasurementsAsGsiLines)
{
    namespace fs = std::filesystem;
    const char* jobs = std::getenv("ORLA_SERIAL_ONLINE_JOBS");
    if (jobs == nullptr || *jobs == 0)
        GTEST_SKIP() << "run by CTest after the survey's run";
    TempRootC root;
    pythonclient::layRoot(root, TRANSFER_SCENE);
    if (::testing::Test::HasFatalFailure())
        return;
    const fs::path db = root.host("Internal Memory/DB");
    fs::create_directories(db);
    int copied = 0;
    for (const auto& entry : fs::directory_iterator(jobs))
        if (entry.path().extension() == ".db")
        {
            fs::copy_file(entry.path(), db / entry.path().filename(), fs::copy_options::overwrite_existing);
            ++copied;
        }
    ASSERT_GT(copied, 0) << "no job file in " << jobs;
    std::string report;
    EXPECT_EQ(pythonclient::run("job_transfer_client.py", root, "survey '" ORLA_BINARY_DIR "/run_job_records'", report), 0)
        << report;
}
} // namespace
