// The real instrument, headless, with a stick holding "Jobs\pts.txt" (a
// header line, then 19 lines of id, easting, northing in US feet) and US
// metres in force (status 41 = 0), the import layout id, easting, northing
// from line 2 in the pool: main menu -> Data transfer (14500) ->
// Import (14510) -> the file manager (14050) -> pts.txt -> the target-name
// dialog (14520) -> Import -> the ASCII import layout (15300) -> View
// (15320) -> back -> US feet, the unit of status 41 = 1 -> continue -> the import status dialog (14740) -> done
// (14935). The job file is read by Python (csv, sqlite3 and the storage
// tests' record reader) against the file, in the instrument's factor of
// the foot. The data manager's end puts metres back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

// Named: the integration sources share unity batches.
namespace asciiimportrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int IMPORT = 14510;
constexpr int PICKER = 14050;
constexpr int TARGET = 14520;
constexpr int LAYOUT = 15300;
constexpr int VIEW = 15320;
constexpr int DONE = 14935;
constexpr int FIXED_POINT_ITEM = 18;

class AsciiImportRun : public starterframes::StarterRunC
{
};

TEST_F(AsciiImportRun, AStickFileInUsFeetBecomesTheJobsPoints)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    const std::string points = root.host("Hard Disk/Jobs/pts.txt");
    const std::string write = starterframes::commandOutput("/usr/bin/python3 -B " ORLA_SOURCE_DIR
                                                           "/tests/integration/python/ascii_dxf_files.py points '" +
                                                           points + "' 2>&1; echo exit $?");
    ASSERT_NE(write.find("exit 0"), std::string::npos) << write;
    // First line 2, "," and id, easting, northing, nothing in column four.
    setDefaultStatus({{41, 0}, {326, 2}, {327, 0}, {328, 1}, {329, 2}, {330, 3}, {331, 0}});

    std::string s = std::string(starterframes::PASS_LEVEL);
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER);
    // Select is the third softkey of the bar's second level.
    s += key("f4", PICKER) + key("f3", TARGET);
    s += key("f4", LAYOUT) + shot("15300.png");
    s += key("f1", VIEW) + shot("15320.png") + key("esc", LAYOUT);
    // The unit: US feet, the list's second item, for this data manager only.
    for (int i = 0; i < 6; ++i)
        s += key("down", LAYOUT);
    s += key("right", LAYOUT) + shot("15300-feet.png");
    s += key("f4", DONE) + shot("14935.png") + key("f1", PICKER);
    // The data manager ends: the unit in force before is back.
    s += key("esc", PICKER) + key("esc", IMPORT) + key("esc", MENU) + key("esc", MAIN);
    s += "quit\n";
    const std::string out = run(s);

    expectGolden("15320.png", "w107_import_15320");
    const std::vector<int> unit = statusInUserFiles(41);
    ASSERT_FALSE(unit.empty());
    for (int value : unit)
        EXPECT_EQ(value, 0);
    expectSoundJob();
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty()) << out;
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/check_ascii_import.py '" + db + "' '" +
        points + "' 2>&1; echo exit $?");
    EXPECT_NE(check.find("19 points checked"), std::string::npos) << check;
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
}
} // namespace asciiimportrun
