// The real instrument, headless, on a scene whose standing axis tilts 318
// arc seconds along and across the alidade (within the compensator's range,
// beyond the level's green zone): a tap on the compensator icon of the status
// bar opens the level and laser plummet dialog, which shows the red level
// (golden frame, clock blanked, taken once the bubble shows the first tilt
// reading, which its refresh timer brings); its OK softkey (F4) closes it.
// The simulated main board reports the bubble mode and the laser plummet it
// was sent.
#include <gtest/gtest.h>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

TEST(LevelDialogRun, CompensatorIconOpensTheLevelAndOkClosesIt)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(starterframes::STARTER)) << starterframes::STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(root.host("sim/scene.txt")) << "station 100 200 10 1.5\ntelescope 0 80\nrate 20\n"
                                                 "axis-tilt 318.2 318.2\n";
    const fs::path work(root.outside());
    const auto file = [&](const char* name) { return (work / name).string(); };
    // The level dialog is 2300; after its OK the board is told the plummet is off.
    std::ofstream(file("level.txt")) << starterframes::PASS_LEVEL << "tap 197 16\nwaitdialog 2300\n"
                                     << "waittrace \"level dialog: new tilt reading\"\nwaitframe stable\n"
                                     << "screenshot " << file("level.png") << "\n"
                                     << "key f4\nwaitdialog 800\nwaittrace \"main board: LP:0\"\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("level.txt")},
                              {"ORLA_DEBUG=1"}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("out.txt"));
    EXPECT_EQ(code, 0) << out;

    starterframes::ImageT level;
    ASSERT_TRUE(starterframes::readPng(file("level.png"), level));
    starterframes::blankClock(level);
    const std::string diff = starterframes::compareGolden("w41_level_dialog_red", level);
    EXPECT_TRUE(diff.empty()) << diff;
    // The board: bubble mode on and, once OK closed the dialog, off again;
    // the plummet likewise.
    const std::size_t bubbleOn = out.find("main board: MD:2");
    const std::size_t plummetOn = out.find("main board: LP:", bubbleOn == std::string::npos ? 0 : bubbleOn);
    EXPECT_NE(bubbleOn, std::string::npos) << out;
    EXPECT_NE(plummetOn, std::string::npos) << out;
    EXPECT_NE(out.find("main board: MD:1", bubbleOn == std::string::npos ? 0 : bubbleOn), std::string::npos);
    EXPECT_NE(out.find("main board: LP:0", plummetOn == std::string::npos ? 0 : plummetOn), std::string::npos);
}
} // namespace
