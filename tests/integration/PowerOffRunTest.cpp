// The real instrument, headless: Enter held for three seconds is the
// power-off request; the main object shows the power-off question (golden
// frame, clock blanked). ESC closes it: F4 then switches nothing off. After a
// second request F4 switches the instrument off: the starter ends with the
// power-off code before the rest of its script runs.
#include <gtest/gtest.h>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

TEST(PowerOffRun, EnterHeldAsksAndF4SwitchesOff)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(starterframes::STARTER)) << starterframes::STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path work(root.outside());
    const auto file = [&](const char* name) { return (work / name).string(); };
    // The hold is real time: Enter held for three seconds (21500: the question).
    const char* hold = "down enter\nwait 3000\nup enter\nwaitdialog 21500\nwaitframe stable\n";
    std::ofstream(file("power.txt")) << starterframes::PASS_LEVEL
                                     << hold << "screenshot " << file("question.png") << "\n"
                                     << "key esc\nwaitdialog 800\nkey f4\nwaitdialog 800\nwaitframe stable\n"
                                     << "screenshot " << file("closed.png") << "\n"
                                     // The instrument switches off within this wait and the
                                     // run ends with it; the screenshot after it never comes.
                                     << hold << "key f4\nwait 10000\nscreenshot " << file("late.png") << "\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("power.txt")},
                              {}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    EXPECT_EQ(code, plat::EXIT_CODE_POWER_OFF) << starterframes::readText(file("out.txt"));
    // Switched off by F4: the screenshot after it was never taken.
    EXPECT_FALSE(fs::exists(file("late.png")));

    starterframes::ImageT question;
    ASSERT_TRUE(starterframes::readPng(file("question.png"), question));
    starterframes::blankClock(question);
    const std::string diff = starterframes::compareGolden("w40_power_off_question", question);
    EXPECT_TRUE(diff.empty()) << diff;
    // F4 after ESC found no box: the instrument ran on.
    EXPECT_TRUE(fs::exists(file("closed.png")));
}
} // namespace
