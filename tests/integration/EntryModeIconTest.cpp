// The real instrument, headless: the status bar shows the numeric-entry
// icon at start; a tap on the icon (its status-bar event goes through the
// pending event queue to the main object) switches to alphanumeric entry,
// a second tap back. Each frame is compared with a golden picture with the
// clock blanked (its colon blinks).
#include <gtest/gtest.h>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;
using starterframes::blankClock;
using starterframes::compareGolden;
using starterframes::ImageT;
using starterframes::readPng;
using starterframes::readText;
using starterframes::STARTER;
} // namespace

TEST(EntryModeIcon, TheStatusBarShowsTheNumericEntryIconAndATapTogglesIt)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(STARTER)) << STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path work(root.outside());
    const auto file = [&](const char* name) { return (work / name).string(); };
    // Each tap handled with the main menu on top, then the settled frame.
    const char* tapped = "tap 248 16\nwaitdialog 800\nwaitframe stable\n";
    std::ofstream(file("icon.txt")) << starterframes::PASS_LEVEL << "waitframe stable\nscreenshot " << file("numeric.png")
                                    << "\n" << tapped << "screenshot " << file("alpha.png") << "\n"
                                    << tapped << "screenshot " << file("again.png") << "\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("icon.txt")},
                              {}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    EXPECT_EQ(code, 0) << readText(file("out.txt"));

    struct ShotT
    {
        const char* file;
        const char* golden;
    };
    for (const ShotT& shot : {ShotT{"numeric.png", "w24_entry_numeric"}, ShotT{"alpha.png", "w24_entry_alpha"},
                              ShotT{"again.png", "w24_entry_numeric"}})
    {
        ImageT frame;
        ASSERT_TRUE(readPng(file(shot.file), frame)) << shot.file;
        blankClock(frame);
        const std::string diff = compareGolden(shot.golden, frame);
        EXPECT_TRUE(diff.empty()) << shot.file << ": " << diff;
    }
}
