// The real instrument, headless, on the survey's scene: Programs -> Survey
// records two points (station, orientation, corrections and measurements in
// the job); the survey's data softkey opens the measurement selection
// (7200, golden frame), show opens the viewer of the first record (the
// corrections, 7250); Right walks the station (7520, golden frame), the
// orientation target (7220), the set-up's measurement and the orientation
// (7370 golden frame), Left back to the station, whose viewer opens again on
// the page it was left on; the search (7210, golden frame) by a point id no
// record has gives the no-data box (7020, golden frame) and then the first
// record; Escape returns to the survey. The positions and item types the
// viewers traced equal the job's unflagged records as the independent
// record reader decodes them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
namespace fs = std::filesystem;

// The item types of the job's unflagged rows in record order, decoded by the
// independent reader (a row it cannot decode makes the run fail).
std::vector<int> unflaggedTypes(const std::string& db, const fs::path& file)
{
    const std::string script = "import sqlite3, sys\n"
                               "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                               "from read_records import decode\n"
                               "for (flag, blob) in sqlite3.connect(sys.argv[1]).execute("
                               "'SELECT fs_flag1, fs_object FROM fs_main ORDER BY fs_recid'):\n"
                               "    t, tokens = decode(blob)\n"
                               "    if (flag & 1) == 0:\n"
                               "        print(t)\n";
    std::ofstream(file) << script;
    std::istringstream lines(starterframes::commandOutput("/usr/bin/python3 '" + file.string() + "' '" + db + "'"));
    std::vector<int> types;
    int type = 0;
    while (lines >> type)
        types.push_back(type);
    return types;
}

struct ShownT
{
    int dialog;
    int position;
    int type;
};

class DataManagerRun : public starterframes::StarterRunC
{
};

TEST_F(DataManagerRun, TheSurveysRecordsAreWalkedInTheirViewersAndTheSearchFallsBackToTheFirst)
{
    writeScene(surveyrun::SCENE);
    constexpr int SURVEY = 2600;
    constexpr int SELECTION = 7200;
    constexpr int SEARCH = 7210;
    constexpr int NO_DATA = 7020;
    constexpr int STATION_VIEWER = 7520;
    constexpr int ORIENTATION_VIEWER = 7370;
    constexpr int MEASUREMENT_VIEWER = 7280;
    constexpr int CORRECTIONS_VIEWER = 7250;
    constexpr int POINT_VIEWER = 7220;
    std::string script = toPanel() + key("f4", SURVEY);
    script += key("f1", SURVEY);                                  // ALL at T1
    script += turn("l", 18) + key("f1", SURVEY);                  // ALL at T2
    // The data softkey on the bar's fourth level.
    script += key("f4", SURVEY) + key("f4", SURVEY) + key("f4", SURVEY) + key("f3", SELECTION);
    script += shot("7200.png");
    // Show: the corrections come first. Right, and the page key to the
    // station's values (the header page shows the record's time). Back on
    // the station, its viewer opens on that page.
    script += key("f1", CORRECTIONS_VIEWER) + key("right", STATION_VIEWER);
    script += key("?", STATION_VIEWER) + shot("7520.png");
    // The orientation target and the set-up's own measurement lie between the
    // station and the orientation.
    script += key("right", POINT_VIEWER) + key("right", MEASUREMENT_VIEWER) + key("right", ORIENTATION_VIEWER);
    script += key("?", ORIENTATION_VIEWER) + shot("7370.png");
    script += key("left", MEASUREMENT_VIEWER) + key("left", POINT_VIEWER) + key("left", STATION_VIEWER);
    script += shot("7520-again.png");
    script += key("f1", SEARCH) + shot("7210.png");                // search by point id
    script += "key 9\n" + key("enter", NO_DATA) + shot("7020.png");
    script += key("f4", CORRECTIONS_VIEWER);                       // the box closed: the first record
    script += key("esc", SURVEY) + shot("survey.png");
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("7200.png", "w72_data_manager_7200");
    expectGolden("7520.png", "w72_data_manager_7520");
    expectGolden("7370.png", "w72_data_manager_7370");
    expectSame("7520-again.png", "7520.png");
    expectGolden("7210.png", "w72_data_manager_7210");
    expectGolden("7020.png", "w72_data_manager_box_7020");
    // Escape: the survey is back and drawn whole, its bar where it was.
    expectGolden("survey.png", "w72_data_manager_survey_resumed");

    // What the viewers showed, in order.
    std::vector<ShownT> shown;
    const std::regex line("viewer (\\d+) shows position (\\d+) of item type (\\d+)");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        shown.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});

    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    expectSoundJob();
    // The list: the job's records of the measurement-job types.
    const std::set<int> group = {2,  3,  68, 6,  14, 89, 81, 10, 23, 26, 33, 71, 112, 113, 114, 115, 53, 9,  4,  5,
                                 69, 70, 7,  8,  16, 17, 21, 13, 15, 22, 24, 25, 35,  36,  27,  28,  29, 30, 31, 32,
                                 34, 72, 73, 74, 82, 83, 84, 85, 86, 87, 88, 90, 37,  38,  39,  40,  41, 42, 43, 44,
                                 45, 46, 47, 48, 49, 50, 51, 91, 93, 96, 94, 95, 98,  52,  54,  55,  57, 58};
    std::vector<int> list;
    for (int type : unflaggedTypes(db, work / "records.py"))
        if (group.count(type) != 0)
            list.push_back(type);
    // The viewer of each type a survey's job holds.
    const std::map<int, int> withViewer = {
        {2, STATION_VIEWER}, {4, 7350},  {5, 7485}, {6, POINT_VIEWER}, {7, ORIENTATION_VIEWER}, {8, 7500},
        {9, CORRECTIONS_VIEWER}, {10, MEASUREMENT_VIEWER}, {13, 7310}, {22, 7540}, {69, 7840}, {70, 7860}};
    std::vector<int> viewable;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (withViewer.count(list[i]) != 0)
            viewable.push_back(static_cast<int>(i) + 1);
    ASSERT_GE(viewable.size(), 5u) << "corrections, a station, a target, the set-up's measurement and an orientation";
    // Show, Right four times, Left three times, the search's fall-back.
    const int expected[] = {viewable[0], viewable[1], viewable[2], viewable[3], viewable[4],
                            viewable[3], viewable[2], viewable[1], viewable[0]};
    ASSERT_GE(shown.size(), std::size(expected)) << out;
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].position, expected[i]);
        ASSERT_GE(shown[i].position, 1);
        ASSERT_LE(static_cast<std::size_t>(shown[i].position), list.size());
        EXPECT_EQ(shown[i].type, list[static_cast<std::size_t>(shown[i].position) - 1]);
        EXPECT_EQ(shown[i].dialog, withViewer.at(shown[i].type));
    }
}
} // namespace
