// The real instrument, headless, with a stick holding "Jobs\SURVEY.GSI"
// (2,000 fixed points as GSI8 lines with CR LF): main menu -> Data transfer
// (14500) -> Import (14510) -> continue: the file manager (14050) ->
// SURVEY.GSI selected -> the target-name dialog (14520) -> Import -> the
// import status dialog (14740) -> the done box (14935) answered 1 -> the
// file manager again. Read back: the job file holds the 2,000 points, and
// the import marker (system text 1011) is empty again in the pool files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StarterRunFixture.h"

namespace importrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int MENU = 14500;
constexpr int IMPORT = 14510;
constexpr int PICKER = 14050;
constexpr int TARGET = 14520;
constexpr int DONE = 14935;
constexpr int POINTS = 2000;
constexpr int FIXED_POINT_ITEM = 18;

std::string word8(const std::string& head, const std::string& data)
{
    std::string padded = data;
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return head + "+" + padded + " ";
}

class ImportRun : public starterframes::StarterRunC
{
};

TEST_F(ImportRun, AGsiFileFromTheStickBecomesAJob)
{
    fs::create_directories(root.host("Hard Disk/Jobs"));
    {
        std::ofstream out(root.host("Hard Disk/Jobs/SURVEY.GSI"), std::ios::binary);
        for (int i = 1; i <= POINTS; ++i)
            out << word8("11....", "P" + std::to_string(i)) << word8("81...0", std::to_string(100000 + i))
                << word8("82...0", std::to_string(200000 + i)) << word8("83...0", "10000") << "\r\n";
    }
    std::string s = std::string(starterframes::PASS_LEVEL);
    // Data transfer is below the data manager's button.
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER) + shot("14050.png");
    // Select is the third softkey of the bar's second level.
    s += key("f4", PICKER) + key("f3", TARGET) + shot("14520.png");
    s += key("f4", DONE) + shot("14935.png") + key("f1", PICKER) + shot("14050-again.png");
    s += "quit\n";
    const std::string out = run(s);

    expectGolden("14520.png", "w105_import_14520");
    expectGolden("14935.png", "w105_import_14935");
    expectSame("14050.png", "14050-again.png");
    expectSoundJob();
    const std::string db = jobFileWith(FIXED_POINT_ITEM);
    ASSERT_FALSE(db.empty()) << out;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18;"), std::to_string(POINTS) + "\n");
}
} // namespace importrun
