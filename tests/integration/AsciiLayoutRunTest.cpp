// The real instrument, headless, on a root whose default job holds five
// fixed points, with US feet as the distance unit and fixed points as the
// export kind: main menu -> Data transfer (14500) -> Export (14530), the
// stick -> the file manager (14050) on "\Hard Disk\Jobs" -> select ->
// save-as (14575) -> the ASCII format -> the ASCII export layout (15370):
// ";" and the header line -> continue -> the export status dialog (14590)
// -> done (14935). The file is read by Python's csv module against the
// points the test wrote, in the feet of status 41 = 1 (the instrument's
// own factor).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

// Named: the integration sources share unity batches.
namespace asciilayoutrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int PICKER = 14050;
constexpr int EXPORT = 14530;
constexpr int SAVE_AS = 14575;
constexpr int LAYOUT = 15370;
constexpr int DONE = 14935;

class AsciiLayoutRun : public starterframes::StarterRunC
{
};

TEST_F(AsciiLayoutRun, AJobExportedAsAsciiWithSemicolonsAndAHeaderInUsFeet)
{
    fs::create_directories(root.host("Hard Disk"));
    setDefaultStatus({{41, 1}, {306, 1}});
    const std::vector<std::string> points = {"P1", "100.5",   "200.25", "10",  "P2",  "1234.567", "-50.125",
                                             "0",  "ST7", "0.001", "99999.9", "-3.5", "A-4", "15", "16", "17",
                                             "Z5", "7000", "8000", "9000"};
    std::vector<std::string> arguments = {"writejob", root.root(), "DEFAULT"};
    arguments.insert(arguments.end(), points.begin(), points.end());
    jobTool(arguments);

    std::string s = std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f1", EXPORT) + key("left", EXPORT);
    // The folder: Select is on the bar's second level.
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS);
    // IDEX is proposed; ASCII is right of it.
    s += key("down", SAVE_AS) + key("down", SAVE_AS) + key("right", SAVE_AS) + shot("14575-ascii.png");
    s += key("f4", LAYOUT) + shot("15370.png");
    s += key("right", LAYOUT) + key("right", LAYOUT) + key("right", LAYOUT);
    s += key("?", LAYOUT) + key("right", LAYOUT) + shot("15370-header.png");
    s += key("f4", DONE) + shot("14935.png") + key("f1", EXPORT);
    s += key("esc", MENU) + key("esc", MAIN);
    run(s);

    expectGolden("15370.png", "w107_ascii_15370");
    expectGolden("15370-header.png", "w107_ascii_15370_header");
    const fs::path exported = fs::path(root.root()) / "Hard Disk" / "Jobs" / "DEFAULT.TXT";
    ASSERT_TRUE(fs::exists(exported)) << exported;
    std::string expected;
    for (const std::string& p : points)
        expected += p + " ";
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/check_ascii_export.py '" +
        exported.string() + "' " + expected + " 2>&1; echo exit $?");
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
}
} // namespace asciilayoutrun
