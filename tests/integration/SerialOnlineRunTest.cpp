// The serial online interface of the real instrument driven by an outside
// computer: the headless starter with its in-process simulator and a
// python3-serial client (tests/integration/python/online_client.py) on the
// cable port (COM4) and the virtual port (COM6). The root holds the job of
// the survey's headless run (folder in ORLA_SERIAL_ONLINE_JOBS, set by
// CTest after that run).
//  - Jobs: the acknowledgement and an empty line (alone and in one write)
//    answered with nothing, the job list, select, create (case kept), the
//    malformed lines, a list ended by another line, the road list without
//    alignments, the erase that the virtual port may not run (refused with
//    a trace, nothing deleted) and the erases from the cable; the job files
//    are read back with sqlite3 after each job command.
//  - Survey: a command while the survey runs ends it; the main menu comes
//    back before the reply (golden frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PythonClientRun.h"
#include "StarterFrames.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

const char* const SERIAL_ONLINE_SCENE = R"(station 0 0 0 0
orientation 0
telescope 180 90.0001
rate 20
temperature 12
pressure 1013.25
humidity 60
target P 0 -100 -0.000174533 7 0
)";

class SerialOnlineRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* jobs = std::getenv("ORLA_SERIAL_ONLINE_JOBS");
        if (jobs == nullptr || *jobs == 0)
            GTEST_SKIP() << "run by CTest after the survey's run";
        pythonclient::layRoot(m_root, SERIAL_ONLINE_SCENE);
        const fs::path db = m_root.host("Internal Memory/DB");
        fs::create_directories(db);
        int copied = 0;
        for (const auto& entry : fs::directory_iterator(jobs))
            if (entry.path().extension() == ".db")
            {
                fs::copy_file(entry.path(), db / entry.path().filename(), fs::copy_options::overwrite_existing);
                ++copied;
            }
        ASSERT_GT(copied, 0) << "no job file in " << jobs;
    }

    std::string client(const char* mode)
    {
        std::string report;
        EXPECT_EQ(pythonclient::run("online_client.py", m_root, mode, report), 0) << report;
        return report;
    }

    TempRootC m_root;
};

TEST_F(SerialOnlineRun, JobCommandsFromTheCable)
{
    client("jobs");
}

TEST_F(SerialOnlineRun, ACommandEndsTheSurvey)
{
    client("survey");
    starterframes::ImageT image;
    ASSERT_TRUE(starterframes::readPng(m_root.outside() + "/online_after_survey.png", image));
    starterframes::blankClock(image);
    const std::string diff = starterframes::compareGolden("w115_online_after_survey", image);
    EXPECT_TRUE(diff.empty()) << diff;
}
} // namespace
