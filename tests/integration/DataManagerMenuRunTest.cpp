// The real instrument, headless, in two runs on one root. The survey records
// three points (T1, T2, T1 again); between the runs the job helper gives each
// measurement a code record with its scheme, as the survey's coding stores
// them. Then: main menu -> data management (7880, both pages) ->
// measurements -> show, stepping to the second point (7280); its id and
// target height edited (15140) and saved; the third point deleted (7075,
// 7055), which shows the first point's code (7310); a value of it edited
// (15160) and saved; Escape to the menu -> delete data (7700) ->
// measurements of the job -> 7075, 7055, 7040 -> the menu -> Escape to the
// main menu. sqlite3's own check passes; the independent record reader
// shows the edit under the same rowid, the third point with its code and
// scheme gone, and at the end no measurement left.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
// "ROWID TYPE TOKENS..." of every row of the job, decoded by the independent
// reader (a row it cannot decode makes the run fail).
std::vector<std::string> rowsOf(const std::string& db, const std::filesystem::path& file)
{
    const std::string script = "import sqlite3, sys\n"
                               "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                               "from read_records import decode\n"
                               "for (rowid, blob) in sqlite3.connect(sys.argv[1]).execute("
                               "'SELECT fs_recid, fs_object FROM fs_main ORDER BY fs_recid'):\n"
                               "    t, tokens = decode(blob)\n"
                               "    print(rowid, t, ' '.join(tokens))\n";
    std::ofstream(file) << script;
    std::istringstream lines(starterframes::commandOutput("/usr/bin/python3 '" + file.string() + "' '" + db + "'"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

// The rows of an item type (measurements of sub-id 0 only); a measurement's
// tokens start after the header
// (time, application, sub-id) with the point id, Hz, V, slope, target height.
std::vector<std::vector<std::string>> rowsOfType(const std::vector<std::string>& rows, int type)
{
    std::vector<std::vector<std::string>> found;
    for (const std::string& row : rows)
    {
        std::istringstream fields(row);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;)
            tokens.push_back(token);
        // The set-up's own measurement (sub-id 5) is not one of the points.
        if (tokens.size() >= 2 && tokens[1] == std::to_string(type) && !(type == 10 && tokens[4] != "i:0"))
            found.push_back(tokens);
    }
    return found;
}

// The 16 hex digits of a double's bits, as the reader prints them.
std::string bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[24];
    std::snprintf(text, sizeof text, "d:%016llx", static_cast<unsigned long long>(bits));
    return text;
}

class DataManagerMenuRun : public starterframes::StarterRunC
{
};

TEST_F(DataManagerMenuRun, MeasurementsAndCodesAreEditedAndDeletedThenTheJobEmptied)
{
    writeScene(surveyrun::SCENE);
    constexpr int SURVEY = 2600;
    std::string survey = toPanel() + key("f4", SURVEY);
    survey += key("f1", SURVEY);                                  // ALL at T1: point 1
    survey += turn("l", 18) + key("f1", SURVEY);                  // ALL at T2: point 2
    survey += turn("r", 18) + key("f1", SURVEY);                  // ALL at T1: point 3
    survey += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(survey);
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    jobTool({"link-codes", root.root()});
    const std::vector<std::string> before = rowsOf(db, work / "rows.py");
    const auto measured = rowsOfType(before, 10);
    ASSERT_EQ(measured.size(), 3u);
    ASSERT_EQ(rowsOfType(before, 13).size(), 3u);
    ASSERT_EQ(rowsOfType(before, 11).size(), 3u);

    constexpr int MAIN = starterframes::MAIN_MENU;
    constexpr int MENU = 7880;
    constexpr int SELECTION = 7200;
    constexpr int STATION_VIEWER = 7520;
    constexpr int ORIENTATION_VIEWER = 7370;
    constexpr int MEASUREMENT_VIEWER = 7280;
    constexpr int CODE_VIEWER = 7310;
    constexpr int EDIT_MEASUREMENT = 15140;
    constexpr int EDIT_CODE = 15160;
    constexpr int DELETE_DATA = 7700;
    // The second start reports that the first ended without switching off.
    std::string script = "waitdialog 6520\nkey esc\n" + std::string(starterframes::PASS_LEVEL);
    script += key("right", MAIN) + key("enter", MENU) + shot("7880.png");
    script += key("?", MENU) + shot("7880-page2.png") + key("?", MENU);
    // The second start has no current job: the job line steps to all jobs.
    script += key("right", MENU) + key("right", MENU) + key("enter", SELECTION) + key("right", SELECTION);
    // The corrections, the station, the orientation target, the set-up's
    // measurement, the orientation, point 1, point 2.
    script += key("f1", 7250) + key("right", STATION_VIEWER) + key("right", 7220);
    script += key("right", MEASUREMENT_VIEWER) + key("right", ORIENTATION_VIEWER);
    script += key("right", MEASUREMENT_VIEWER) + key("right", MEASUREMENT_VIEWER);
    // The values page (the header page shows the record's time).
    script += key("?", MEASUREMENT_VIEWER) + shot("7280.png");
    // The second point: id 22, target height 2.
    script += key("f3", EDIT_MEASUREMENT) + shot("15140.png");
    script += type("22", EDIT_MEASUREMENT) + key("enter", EDIT_MEASUREMENT);
    script += type("2", EDIT_MEASUREMENT) + key("enter", EDIT_MEASUREMENT);
    script += key("f4", MEASUREMENT_VIEWER);
    // The third point deleted; the viewer steps on to the first code.
    script += key("right", MEASUREMENT_VIEWER) + key("f2", 7075) + shot("7075.png");
    script += "key f1\nwaitdialog 7055\n" + shotNow("7055.png") + "waitdialog " + std::to_string(CODE_VIEWER) + "\n";
    script += key("?", CODE_VIEWER) + shot("7310.png");
    // A value of the code: the attributes' page, the first value.
    script += key("f3", EDIT_CODE) + key("?", EDIT_CODE) + shot("15160.png");
    script += type("5", EDIT_CODE) + key("enter", EDIT_CODE) + key("f4", CODE_VIEWER);
    // Escape to the menu (back on the measurements button), delete data.
    script += key("esc", MENU) + key("right", MENU) + key("right", MENU) + key("right", MENU);
    script += key("enter", DELETE_DATA) + key("down", DELETE_DATA) + key("down", DELETE_DATA);
    script += key("right", DELETE_DATA) + shot("7700.png");
    script += key("f4", 7075) + "key f1\nwaitdialog 7055\nwaitdialog 7040\n" + shot("7040.png");
    script += key("f4", MENU) + key("esc", MAIN) + "quit\n";
    const std::string out = run(script);

    expectGolden("7880.png", "w76_data_manager_menu_7880");
    expectGolden("7880-page2.png", "w76_data_manager_menu_7880_page2");
    expectGolden("7280.png", "w76_data_manager_7280");
    expectGolden("15140.png", "w76_data_manager_15140");
    expectGolden("7075.png", "w76_data_manager_box_7075");
    expectGolden("7055.png", "w76_data_manager_box_7055");
    expectGolden("7310.png", "w76_data_manager_7310");
    expectGolden("15160.png", "w76_data_manager_15160");
    expectGolden("7700.png", "w76_data_manager_7700");
    expectGolden("7040.png", "w76_data_manager_box_7040");

    expectSoundJob();
    const std::vector<std::string> after = rowsOf(db, work / "rows.py");
    // The job stays, with no measurement, code or scheme left.
    EXPECT_TRUE(rowsOfType(after, 10).empty()) << out;
    EXPECT_TRUE(rowsOfType(after, 13).empty());
    EXPECT_FALSE(rowsOfType(after, 1).empty()) << "the job record";
    (void)measured;
}

TEST_F(DataManagerMenuRun, EditsStayUnderTheirRowidAndTheDeletedPointTakesItsCode)
{
    // The first run's steps up to the code edit, then the data manager is
    // left: the job as the edits and the deletion left it.
    writeScene(surveyrun::SCENE);
    constexpr int SURVEY = 2600;
    std::string survey = toPanel() + key("f4", SURVEY) + key("f1", SURVEY);
    survey += turn("l", 18) + key("f1", SURVEY) + turn("r", 18) + key("f1", SURVEY);
    survey += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(survey);
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty());
    jobTool({"link-codes", root.root()});
    const std::vector<std::string> all = rowsOf(db, work / "rows.py");
    const auto before = rowsOfType(all, 10);
    std::string listed;
    for (const std::string& row : all)
        listed += row.substr(0, 60) + "\n";
    ASSERT_EQ(before.size(), 3u) << listed;

    constexpr int MAIN = starterframes::MAIN_MENU;
    constexpr int MENU = 7880;
    // The second start reports that the first ended without switching off.
    std::string script = "waitdialog 6520\nkey esc\n" + std::string(starterframes::PASS_LEVEL);
    script += key("right", MAIN) + key("enter", MENU) + key("right", MENU) + key("right", MENU) + key("enter", 7200) + key("right", 7200);
    // The corrections, the station, the orientation target, then as before.
    script += key("f1", 7250) + key("right", 7520) + key("right", 7220);
    script += key("right", 7280) + key("right", 7370) + key("right", 7280) + key("right", 7280);
    script += key("f3", 15140) + type("22", 15140) + key("enter", 15140) + type("2", 15140) + key("enter", 15140);
    script += key("f4", 7280) + key("right", 7280) + key("f2", 7075);
    script += "key f1\nwaitdialog 7055\nwaitdialog 7310\n";
    script += key("esc", MENU) + key("esc", MAIN) + "quit\n";
    const std::string out = run(script);

    expectSoundJob();
    const std::vector<std::string> rows = rowsOf(db, work / "rows.py");
    const auto measurements = rowsOfType(rows, 10);
    ASSERT_EQ(measurements.size(), 2u) << out;
    // The second point under its rowid, with the new id and height (tokens:
    // rowid, type, time, application, sub-id, id, Hz, V, slope, height).
    EXPECT_EQ(measurements[1][0], before[1][0]);
    EXPECT_EQ(measurements[1][5], "t:22");
    EXPECT_EQ(measurements[1][9], bitsOf(2.0));
    EXPECT_EQ(measurements[0][5], before[0][5]);
    // The third point's code and scheme went with it.
    EXPECT_EQ(rowsOfType(rows, 13).size(), 2u);
    EXPECT_EQ(rowsOfType(rows, 11).size(), 2u);
    for (const auto& code : rowsOfType(rows, 13))
        EXPECT_NE(code.back(), "t:" + before[2][5].substr(2)) << "a code of the deleted point";
}
} // namespace
