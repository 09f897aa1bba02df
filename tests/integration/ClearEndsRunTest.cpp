// The real instrument, headless, where something goes wrong and a box is
// open; each case on a root of its own.
//  - The power key (Enter held 3 s) under a box: the box ignores it (no
//    power-off question, the box stays); terminated while the box is open,
//    the instrument switches off in order (exit 0), so the next start shows
//    no abnormal-shutdown box.
//  - After a run that ended without switching off (its script's end), the
//    next start shows the abnormal-shutdown box, whose number says it is a
//    count (golden frame); a package copy an upload killed there left in
//    the internal memory is gone by then, and so are the temporaries of
//    copies killed before their rename (in the memory and on the stick),
//    the other files kept.
//  - The survey aimed at the empty sky: ALL shows the EDM's signal box with
//    its cause (golden frame), not a bare error number.
//  - A job file whose journal cannot be made (a folder stands under its
//    name): its changes fail for a reason other than space; the memory box the programs give for every failed
//    store shows, and stderr names the real cause, once.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr int CLEARENDS_BATTERY_BOX = 6170;
constexpr int CLEARENDS_POWER_QUESTION = 21500;
constexpr int CLEARENDS_ABNORMAL_BOX = 6520;
constexpr int CLEARENDS_SIGNAL_BOX = 6860;
constexpr int CLEARENDS_MEMORY_BOX = 6700;
constexpr int CLEARENDS_SURVEY = 2600;

class ClearEndsRun : public starterframes::StarterRunC
{
protected:
    // Starts the starter on the script with its trace on; the test ends it.
    void start(plat::ProcessC& starter, const std::string& script, const std::string& out)
    {
        std::ofstream(file(out + ".txt")) << script;
        starter.setOutputFile(file(out + ".out"));
        ASSERT_TRUE(starter.start(starterframes::STARTER,
                                  {"--root", root.root(), "--headless", "--scale", "1", "--script", file(out + ".txt")},
                                  {"ORLA_STARTER_TRACE=1"}));
    }
    // A start that ends with its script: its output (trace and stderr).
    std::string runTraced(const std::string& script, const std::string& out)
    {
        plat::ProcessC starter;
        start(starter, script, out);
        int code = -1;
        EXPECT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
        const std::string text = starterframes::readText(file(out + ".out"));
        EXPECT_EQ(code, 0) << text;
        return text;
    }
};

TEST_F(ClearEndsRun, PowerKeyUnderABoxIsIgnoredAndTerminateSwitchesOffInOrder)
{
    // The battery box (device message 2) stays until a key closes it. Enter
    // held for three seconds under it: the request is ignored, the box stays
    // and no power-off question comes. The script then waits for the
    // switch-off, which the test's terminate request brings.
    const std::string script = std::string(starterframes::PASS_LEVEL) + "message 2\nwaitdialog " +
                               std::to_string(CLEARENDS_BATTERY_BOX) +
                               "\ndown enter\nwait 3000\nup enter\nwaitdialog " +
                               std::to_string(CLEARENDS_BATTERY_BOX) + "\n" + shot("held.png") +
                               "waittrace \"switching off\" 120000\n";
    plat::ProcessC starter;
    start(starter, script, "first");
    ASSERT_TRUE(starterframes::waitForText(file("first.out"), "starter: screenshot " + file("held.png"), 120000))
        << starterframes::readText(file("first.out"));
    ASSERT_TRUE(starter.requestEnd());
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string first = starterframes::readText(file("first.out"));
    EXPECT_EQ(code, 0) << first;
    EXPECT_NE(first.find("starter: power-off request"), std::string::npos) << first;
    EXPECT_NE(first.find("starter: switching off"), std::string::npos) << first;
    EXPECT_EQ(first.find("starter: dialog " + std::to_string(CLEARENDS_POWER_QUESTION)), std::string::npos) << first;

    // The next start goes straight to the level dialog: no abnormal shutdown.
    const std::string second = runTraced("waitdialog 2300\n", "second");
    EXPECT_EQ(second.find("starter: dialog " + std::to_string(CLEARENDS_ABNORMAL_BOX)), std::string::npos) << second;
}

TEST_F(ClearEndsRun, AnEndWithoutSwitchingOffIsCountedInTheNextStartsBox)
{
    // A run that ends with its script does not switch off.
    runTraced("waitdialog 2300\n", "first");
    runTraced("waitdialog " + std::to_string(CLEARENDS_ABNORMAL_BOX) + "\n" + shot("abnormal.png"), "second");
    expectGolden("abnormal.png", "w67_abnormal_shutdown_box");
}

TEST_F(ClearEndsRun, AKilledUploadsLeftoversAreRemovedAtTheNextStart)
{
    // The first run ends without switching off, as a killed upload does,
    // and leaves its package copy behind, and the temporary of the copy it
    // was making; a killed backup left one on the stick.
    runTraced("waitdialog 2300\n", "first");
    const fs::path memory = fs::path(root.root()) / "Internal Memory";
    const fs::path backup = fs::path(root.root()) / "Hard Disk" / "Backup";
    fs::create_directories(memory);
    fs::create_directories(backup);
    std::ofstream(memory / "tmpUpda.fw", std::ios::binary) << std::string(4096, '\x5A');
    std::ofstream(memory / ".~copy-K3x9Qa", std::ios::binary) << std::string(333000, '\x5A');
    std::ofstream(backup / ".~copy-b7c1d2", std::ios::binary) << std::string(4096, '\x5A');
    std::ofstream(memory / "tmpUpda.fw.keep", std::ios::binary) << "not the copy";
    std::ofstream(memory / ".~copy-kept", std::ios::binary) << "not a temporary";
    ASSERT_TRUE(fs::exists(memory / "tmpUpda.fw"));
    const std::string second =
        runTraced("waitdialog " + std::to_string(CLEARENDS_ABNORMAL_BOX) + "\n", "second");
    EXPECT_NE(second.find("starter: dialog " + std::to_string(CLEARENDS_ABNORMAL_BOX)), std::string::npos) << second;
    EXPECT_FALSE(fs::exists(memory / "tmpUpda.fw"));
    EXPECT_FALSE(fs::exists(memory / ".~copy-K3x9Qa"));
    EXPECT_FALSE(fs::exists(backup / ".~copy-b7c1d2"));
    EXPECT_TRUE(fs::exists(memory / "tmpUpda.fw.keep"));
    EXPECT_TRUE(fs::exists(memory / ".~copy-kept"));
}

TEST_F(ClearEndsRun, NothingHitShowsTheSignalBoxWithItsCause)
{
    writeScene(surveyrun::SCENE);
    // The survey (Programs, Survey, the panel's start), the telescope turned
    // up into the sky.
    const std::string script = toPanel() + key("f4", CLEARENDS_SURVEY) + turn("i", 8) +
                               key("f1", CLEARENDS_SIGNAL_BOX) + shot("signal.png") + key("f4", CLEARENDS_SURVEY) +
                               "quit\n";
    run(script);
    expectGolden("signal.png", "w67_edm_signal_box");
}

TEST_F(ClearEndsRun, AStoreThatFailsForAnotherReasonNamesItsCause)
{
    writeScene(surveyrun::SCENE);
    // The first run records T1 into the default job.
    run(toPanel() + key("f4", CLEARENDS_SURVEY) + key("f1", CLEARENDS_SURVEY) + "quit\n");
    const std::vector<std::string> files = jobFiles();
    ASSERT_FALSE(files.empty());
    // A folder where SQLite makes each job file's journal: no change can be
    // made, whoever runs the test (a read-only file would not stop root).
    // The files themselves go: the start refuses a job file whose journal is
    // not a file, so the job is made anew in the run and its first change
    // fails.
    for (const std::string& db : files)
    {
        fs::remove(db);
        fs::create_directories(db + "-journal");
    }
    starterframes::forgetAbnormalShutdown(root.root());

    // The survey cannot start on a job that takes no change: the memory box.
    const std::string out = runTraced(toPanel() + key("f4", CLEARENDS_MEMORY_BOX) + "quit\n", "failed");
    const std::string warning = "Orla: warning: the job storage cannot store records: ";
    const std::size_t at = out.find(warning);
    ASSERT_NE(at, std::string::npos) << out;
    // The cause SQLite gives, which is not a lack of space; named once,
    // however many stores fail.
    const std::string cause = out.substr(at + warning.size(), out.find('\n', at) - at - warning.size());
    EXPECT_FALSE(cause.empty()) << out;
    EXPECT_EQ(cause.find("full"), std::string::npos) << cause;
    EXPECT_EQ(out.find(warning, at + 1), std::string::npos) << out;
}
} // namespace
