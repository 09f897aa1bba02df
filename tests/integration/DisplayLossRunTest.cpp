// The real instrument in a window under Xvfb whose X server stops while the
// survey holds the default job open and a setting was just changed: the
// instrument switches off as the host's power key does (the pools saved,
// the orderly power-off noted) and the process ends with the power-off
// code, with no sanitizer report and not through the X library's own exit.
// The next start, headless on the same root, finds nothing damaged: no
// abnormal-shutdown or damaged-file box before the level dialog, the job
// sound and taking the next record, the setting kept.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int DISPLAYLOSS_SURVEY = 2600;
// Status 34: the beep at the quadrant crossings, 0 by default.
constexpr int DISPLAYLOSS_SETTING = 34;

class DisplayLossRun : public starterframes::StarterRunC
{
};

TEST_F(DisplayLossRun, AStoppedXServerSwitchesOffInOrderAndTheNextStartFindsAllWhole)
{
    starterframes::XvfbC x;
    if (!x.start())
        GTEST_SKIP() << "Xvfb is missing or does not start";
    writeScene(surveyrun::SCENE);
    // The survey records T1 (ALL), then the setting changes; the test waits
    // for its trace line, then stops the X server under the open window.
    std::ofstream(file("window.txt")) << toPanel() + key("f4", DISPLAYLOSS_SURVEY) + key("f1", DISPLAYLOSS_SURVEY) +
                                             "status " + std::to_string(DISPLAYLOSS_SETTING) + " 1\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("window.out"));
    // The desktop libraries under the window keep buffers for the process's
    // lifetime (as in the window test of StarterProgram).
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--scale", "2", "--script", file("window.txt")},
                              {"DISPLAY=" + x.display(), "ORLA_STARTER_TRACE=1", "LSAN_OPTIONS=detect_leaks=0"}));
    const std::string changed = "starter: status " + std::to_string(DISPLAYLOSS_SETTING) + "\n";
    ASSERT_TRUE(starterframes::waitForText(file("window.out"), changed, starterframes::RUN_WAIT_MS))
        << starterframes::readText(file("window.out"));

    x.stop();
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("window.out"));
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("the window's display connection was lost; the instrument switches off"), std::string::npos)
        << out;
    EXPECT_NE(out.find("starter: switching off"), std::string::npos) << out;
    for (const char* never : {"Sanitizer", "runtime error", "X connection", "did not stop", "free()"})
        EXPECT_EQ(out.find(never), std::string::npos) << never << "\n" << out;
    // The power monitor's mark of an orderly power-off.
    std::ifstream info(fs::path(root.root()) / "Internal Memory" / "Debug" / "SysInfo.sys", std::ios::binary);
    char mark[2] = {};
    ASSERT_TRUE(info.read(mark, 2)) << out;
    EXPECT_EQ(static_cast<unsigned char>(mark[0]), 0xAA);
    EXPECT_EQ(static_cast<unsigned char>(mark[1]), 0xBB);
    const std::vector<int> setting = statusInUserFiles(DISPLAYLOSS_SETTING);
    EXPECT_NE(std::find(setting.begin(), setting.end(), 1), setting.end()) << "the changed setting was not saved";
    expectSoundJob();

    // Headless on the same root: the level dialog is the first on top, and
    // the survey records the next point into the same job. Two changes of
    // the beep volume, each saved, write the settings in force into both
    // copies.
    std::ofstream(file("again.txt")) << toPanel() + key("f4", DISPLAYLOSS_SURVEY) + key("f1", DISPLAYLOSS_SURVEY) +
                                            "status 30 2\nwaittrace \"BACK UP id:30 value: 2\"\n"
                                            "status 30 1\nwaittrace \"BACK UP id:30 value: 1\"\nquit\n";
    plat::ProcessC again;
    again.setOutputFile(file("again.out"));
    ASSERT_TRUE(again.start(starterframes::STARTER,
                            {"--root", root.root(), "--headless", "--scale", "1", "--script", file("again.txt")},
                            {"ORLA_STARTER_TRACE=1", starterframes::POOL_BACKUP_ENV}));
    ASSERT_TRUE(again.wait(starterframes::RUN_WAIT_MS, code));
    const std::string next = starterframes::readText(file("again.out"));
    EXPECT_EQ(code, 0) << next;
    const std::size_t firstDialog = next.find("starter: dialog ");
    ASSERT_NE(firstDialog, std::string::npos) << next;
    EXPECT_EQ(next.compare(firstDialog, 21, "starter: dialog 2300\n"), 0) << next;
    EXPECT_EQ(next.find("damaged"), std::string::npos) << next;
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    // The orientation target's own measurement, then the two survey points.
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
              "DEFAULT\n1\n2\n");
    EXPECT_EQ(statusInUserFiles(DISPLAYLOSS_SETTING), (std::vector<int>{1, 1})) << "the setting in force";
}
} // namespace
