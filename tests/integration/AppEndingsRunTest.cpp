// The real instrument, headless, ended while an application is two or three
// dialogs deep: every application the programs menu, the main menu, the data
// manager, the settings and tools menus and the function-key menu start,
// one row each. A run first records a point in the main menu's survey, then
// walks its rows' key paths and ends by the script's quit, by the shut-down
// message (device message 6) or by a power-off (Enter held, "Yes"), the
// three taking turns over the runs. Each ending: no sanitizer report, exit
// code 0, and a job file that passes sqlite3's check and still holds the
// recorded point. A stick is in for the rows that list its files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int ENDRUN_MAIN = starterframes::MAIN_MENU;
constexpr int ENDRUN_PROGRAMS = 2500;
constexpr int ENDRUN_PANEL = 2400;
constexpr int ENDRUN_QUICK_SURVEY = 2700;
constexpr int ENDRUN_FNC = 4000;
constexpr int ENDRUN_POWER_QUESTION = 21500;

std::string endRunKey(const std::string& name, int dialog)
{
    return "key " + name + "\nwaitdialog " + std::to_string(dialog) + "\n";
}

// The programs menu's icon on a page (0 to 2) at a place (0 to 5), started:
// the path from the main menu with the focus on programs.
std::string endRunProgram(int page, int place, int first)
{
    std::string out = endRunKey("enter", ENDRUN_PROGRAMS);
    for (int i = 0; i < page; ++i)
        out += endRunKey("?", ENDRUN_PROGRAMS);
    for (int i = 0; i < place; ++i)
        out += endRunKey("right", ENDRUN_PROGRAMS);
    return out + endRunKey("enter", first);
}

// A main-menu button (the focus on programs; 0 programs, 1 data manager, 2
// settings, 3 survey, 4 data transfer, 5 tools), started.
std::string endRunMain(int place, int first)
{
    std::string out;
    if (place >= 3)
        out += endRunKey("down", ENDRUN_MAIN);
    for (int i = 0; i < place % 3; ++i)
        out += endRunKey("right", ENDRUN_MAIN);
    return out + endRunKey("enter", first);
}

struct EndRunRowT
{
    const char* name;
    // From the main menu (focus on programs), or for a row started from the
    // function-key menu from the dialog the row before it left on top.
    std::string path;
};

// Typed digits, then until the dialog has taken them.
std::string endRunType(const std::string& digits, int dialog)
{
    std::string out;
    for (char c : digits)
        out += std::string("key ") + c + "\n";
    return out + "waitdialog " + std::to_string(dialog) + "\n";
}

// The tolerance PIN (its default code) passed.
std::string endRunTolerancePin(int next)
{
    return endRunType("907318", 1790) + endRunKey("enter", 1790) + endRunKey("f4", next);
}

// One row per application, each with the key path to two or three dialogs
// deep in it; the programs: behind their set-up panel or menu, a measuring
// dialog and one opened from it (often the function-key menu, which the
// program owns too). The menus' own applications lie under every row
// started from them.
const std::vector<EndRunRowT>& endRunRows()
{
    static const std::vector<EndRunRowT> rows = {
        // Programs, page 1.
        {"survey", endRunProgram(0, 0, ENDRUN_PANEL) + endRunKey("f4", 2600) + endRunKey("f6", ENDRUN_FNC)},
        // Its function-key menu's second page: the offsets program over it.
        {"offsets", endRunKey("?", ENDRUN_FNC) + endRunKey("enter", 31500) + endRunKey("1", 31510)},
        {"stakeout", endRunProgram(0, 1, ENDRUN_PANEL) + endRunKey("f4", 4100) + endRunKey("f6", ENDRUN_FNC)},
        {"free station", endRunProgram(0, 2, 3720) + endRunKey("f4", 3730) + endRunKey("f6", ENDRUN_FNC)},
        {"intersection-point road", endRunProgram(0, 3, ENDRUN_PANEL) + endRunKey("f4", 31100) +
                                        endRunKey("1", 31110) + endRunKey("f6", ENDRUN_FNC)},
        {"sets of angles", endRunProgram(0, 4, 31600) + endRunKey("f4", 31679) + endRunKey("1", 31601) +
                               endRunKey("f6", ENDRUN_FNC)},
        {"second traverse", endRunProgram(0, 5, 31000) + endRunKey("1", 31006) + endRunKey("f6", ENDRUN_FNC)},
        // Page 2.
        {"tie distance", endRunProgram(1, 0, ENDRUN_PANEL) + endRunKey("f4", 4600) + endRunKey("1", 4610) +
                             endRunKey("f6", ENDRUN_FNC)},
        {"remote height", endRunProgram(1, 1, ENDRUN_PANEL) + endRunKey("f4", 5200) + endRunKey("f6", ENDRUN_FNC)},
        {"construction", endRunProgram(1, 2, 9500) + endRunKey("f6", ENDRUN_FNC)},
        {"reference line", endRunProgram(1, 3, ENDRUN_PANEL) + endRunKey("f4", 5500) + endRunKey("f6", ENDRUN_FNC)},
        {"reference arc", endRunProgram(1, 4, ENDRUN_PANEL) + endRunKey("f4", 11600) + endRunKey("1", 11620) +
                              endRunKey("f6", ENDRUN_FNC)},
        {"area", endRunProgram(1, 5, ENDRUN_PANEL) + endRunKey("f4", 4900) + endRunKey("f6", ENDRUN_FNC)},
        // Page 3.
        {"COGO", endRunProgram(2, 0, ENDRUN_PANEL) + endRunKey("f4", 11000) + endRunKey("enter", 11035)},
        {"point projection", endRunProgram(2, 1, ENDRUN_PANEL) + endRunKey("f4", 22010) + endRunKey("1", 22020) +
                                 endRunKey("f6", ENDRUN_FNC)},
        {"road 2D", endRunProgram(2, 2, ENDRUN_PANEL) + endRunKey("f4", 16000) + endRunKey("1", 16020) +
                        endRunKey("f6", ENDRUN_FNC)},
        {"road 3D", endRunProgram(2, 3, ENDRUN_PANEL) + endRunKey("f4", 12140) + endRunKey("f2", 12160)},
        // The begin panel and the tolerances opened from it (key 4).
        {"traverse", endRunProgram(2, 4, 17000) + endRunKey("4", 17010)},
        // Its first plane point's list: the point search over it.
        {"reference plane", endRunProgram(2, 5, ENDRUN_PANEL) + endRunKey("f4", 15600) + endRunKey("f4", 15600)},
        {"point search", endRunKey("f2", 8300)},
        // The main menu.
        {"quick survey", endRunMain(3, ENDRUN_QUICK_SURVEY) + endRunKey("f6", ENDRUN_FNC)},
        // The export's folder picked in the file manager.
        {"data transfer", endRunMain(4, 14500) + endRunKey("enter", 14530) + endRunKey("f4", 14050)},
        // The data manager (the recorded point's selection) and its file
        // manager (a new folder's name).
        {"data manager", endRunMain(1, 7880) + endRunKey("3", 7200) + endRunKey("f1", 7250)},
        {"file manager", endRunMain(1, 7880) + endRunKey("?", 7880) + endRunKey("7", 14000) + endRunKey("f1", 14100)},
        // The settings menu's items.
        {"common settings", endRunMain(2, 1150) + endRunKey("1", 1250) + endRunKey("?", 1250)},
        {"EDM settings", endRunMain(2, 1150) + endRunKey("5", 1790) + endRunTolerancePin(1800) + endRunKey("f1", 1840)},
        {"communication", endRunMain(2, 1150) + endRunKey("6", 1790) + endRunTolerancePin(1300)},
        // The tools menu (its start-up settings) and its items.
        {"tools menu", endRunMain(5, 1170) + endRunKey("2", 1600)},
        {"calibration", endRunMain(5, 1170) + endRunKey("1", 8000) + endRunKey("1", 8040)},
        {"system information", endRunMain(5, 1170) + endRunKey("3", 950) + endRunKey("?", 950)},
        {"upload", endRunMain(5, 1170) + endRunKey("5", 18500) + endRunKey("f1", 18855)},
        {"tolerance PIN", endRunMain(5, 1170) + endRunKey("?", 1170) + endRunKey("enter", 1790) +
                              endRunTolerancePin(1695)},
    };
    return rows;
}

enum EndRunEndingT
{
    ENDING_QUIT,
    ENDING_MESSAGE,
    ENDING_POWER_OFF,
};

class AppEndingsRun : public starterframes::StarterRunC
{
protected:
    // The rows named, walked in one run, which the ending of its turn ends.
    void endRun(int turn, const std::vector<std::string>& names)
    {
        // A stick for the file manager, the export and the upload.
        std::filesystem::create_directories(root.host("Hard Disk"));
        std::string script = std::string(starterframes::PASS_LEVEL);
        // A point recorded (ALL measures and records) and the
        // survey left: the focus back on programs.
        script += endRunMain(3, ENDRUN_QUICK_SURVEY) + "aim P1\n" + endRunKey("f1", ENDRUN_QUICK_SURVEY) +
                  endRunKey("esc", ENDRUN_MAIN) + endRunKey("up", ENDRUN_MAIN);
        for (const std::string& name : names)
        {
            const EndRunRowT* row = nullptr;
            for (const EndRunRowT& candidate : endRunRows())
                if (name == candidate.name)
                    row = &candidate;
            ASSERT_NE(row, nullptr) << name;
            script += "# " + name + "\n" + row->path + "waitframe stable\n";
        }
        const EndRunEndingT ending = static_cast<EndRunEndingT>(turn % 3);
        switch (ending)
        {
        case ENDING_QUIT:
            script += "quit\n";
            break;
        case ENDING_MESSAGE:
            // Taken, it has ended every application; the script's end then
            // closes the run.
            script += "message 6\nwaitmessage 6\n";
            break;
        case ENDING_POWER_OFF:
            // Enter held for three seconds (real time), then "Yes".
            script += "down enter\nwait 3000\nup enter\nwaitdialog " + std::to_string(ENDRUN_POWER_QUESTION) +
                      "\nkey f1\nwaitdialog 1 60000\n";
            break;
        }
        const std::string out = run(script);
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
        EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
        if (ending == ENDING_POWER_OFF)
            EXPECT_NE(out.find("switched itself off"), std::string::npos) << out;
        expectSoundJob();
        const std::string db = jobFileWith(10);
        ASSERT_FALSE(db.empty()) << "the recorded point is lost";
        // The point measured and recorded first (id 1), once.
        EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 10 AND fs_textid = '1';"),
                  "1\n");
    }
};

// One run each (a CTest entry each, side by side); the ending takes turns:
// quit, the shut-down message, the power-off.
TEST_F(AppEndingsRun, SurveyAndOffsets) { endRun(0, {"survey", "offsets"}); }
TEST_F(AppEndingsRun, Stakeout) { endRun(1, {"stakeout"}); }
TEST_F(AppEndingsRun, FreeStation) { endRun(2, {"free station"}); }
TEST_F(AppEndingsRun, IntersectionPointRoad) { endRun(3, {"intersection-point road"}); }
TEST_F(AppEndingsRun, SetsOfAngles) { endRun(4, {"sets of angles"}); }
TEST_F(AppEndingsRun, SecondTraverse) { endRun(5, {"second traverse"}); }
TEST_F(AppEndingsRun, TieDistance) { endRun(6, {"tie distance"}); }
TEST_F(AppEndingsRun, RemoteHeight) { endRun(7, {"remote height"}); }
TEST_F(AppEndingsRun, Construction) { endRun(8, {"construction"}); }
TEST_F(AppEndingsRun, ReferenceLine) { endRun(9, {"reference line"}); }
TEST_F(AppEndingsRun, ReferenceArc) { endRun(10, {"reference arc"}); }
TEST_F(AppEndingsRun, Area) { endRun(11, {"area"}); }
TEST_F(AppEndingsRun, Cogo) { endRun(12, {"COGO"}); }
TEST_F(AppEndingsRun, PointProjection) { endRun(13, {"point projection"}); }
TEST_F(AppEndingsRun, Road2D) { endRun(14, {"road 2D"}); }
TEST_F(AppEndingsRun, Road3D) { endRun(15, {"road 3D"}); }
TEST_F(AppEndingsRun, Traverse) { endRun(16, {"traverse"}); }
TEST_F(AppEndingsRun, ReferencePlaneAndPointSearch) { endRun(17, {"reference plane", "point search"}); }
TEST_F(AppEndingsRun, QuickSurvey) { endRun(18, {"quick survey"}); }
TEST_F(AppEndingsRun, DataTransfer) { endRun(19, {"data transfer"}); }
TEST_F(AppEndingsRun, DataManager) { endRun(20, {"data manager"}); }
TEST_F(AppEndingsRun, FileManager) { endRun(21, {"file manager"}); }
TEST_F(AppEndingsRun, CommonSettings) { endRun(22, {"common settings"}); }
TEST_F(AppEndingsRun, EdmSettings) { endRun(23, {"EDM settings"}); }
TEST_F(AppEndingsRun, Communication) { endRun(24, {"communication"}); }
TEST_F(AppEndingsRun, ToolsMenu) { endRun(25, {"tools menu"}); }
TEST_F(AppEndingsRun, Calibration) { endRun(26, {"calibration"}); }
TEST_F(AppEndingsRun, SystemInformation) { endRun(27, {"system information"}); }
TEST_F(AppEndingsRun, Upload) { endRun(28, {"upload"}); }
TEST_F(AppEndingsRun, TolerancePin) { endRun(29, {"tolerance PIN"}); }
} // namespace
