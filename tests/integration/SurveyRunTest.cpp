// The real instrument, headless, on a scene with a station and two prism
// targets of known coordinates, user key 1 holding the check tie (status 204
// = 12): Programs -> Survey opens the set-up panel (golden frame), whose
// station line opens set station (golden frame; its search softkey shows the
// "not available" box while the point search is missing, ESC returns), its start
// (F4) the survey dialog, ALL (F1) measures and records the first target,
// the telescope turns to the second and ALL records it; user key 1 opens the
// check tie between the two (golden frame: the scene's bearing and
// distances) and its softkey ends it; the last page keeps T2's distances
// (the scene's 40 m) and shows no prism name on the colour display (golden
// frame); ESC goes back to the panel and ESC there ends the program. The job
// file passes sqlite3's integrity check and holds the corrections, the
// station and two survey measurements under the running ids 1 and 2. Run
// by CTest with ORLA_SURVEY_RUN_JOB set, it leaves the job file there for the
// survey tests, which read the two measurements back through the record
// classes (this program only loads the application library, whose classes
// it cannot reach).
#include <gtest/gtest.h>

#include "JobFormatCheck.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <cstdlib>
#include <string>

namespace
{
namespace fs = std::filesystem;

class SurveyRun : public starterframes::StarterRunC
{
};

TEST_F(SurveyRun, AllRecordsTwoTargetsIntoASoundJobAndTheCheckTieShowsTheirTie)
{
    setDefaultStatus({{204, 12}});
    writeScene(surveyrun::SCENE);

    constexpr int SET_STATION = 3000;
    constexpr int SURVEY = 2600;
    constexpr int CHECK_TIE = 8200;
    std::string script = toPanel() + shot("setup.png"); // Programs, Survey: the panel
    // The panel's station line: set station (3000); its search softkey
    // runs the point search, which finds no point of the id in the fresh
    // job (8385); ESC ends the search, a second ESC goes back to the panel.
    script += key("2", SET_STATION) + shot("3000.png") + key("f1", 8385) + shot("3000-search.png");
    script += key("esc", SET_STATION) + key("esc", SETUP_PANEL);
    script += key("f4", SURVEY);                                         // its start
    script += key("f1", SURVEY);                                         // ALL at T1
    script += turn("l", 18) + key("f1", SURVEY) + shot("survey.png");    // ALL at T2
    // User key 1: the check tie between T1 and T2; its softkey ends it.
    script += key("f7", CHECK_TIE) + shot("checktie.png") + key("f4", SURVEY) + shot("after-checktie.png");
    // The page key to the last page: the kept values of T2 and the prism
    // data (no prism type name on the colour display).
    for (int i = 0; i < 5; ++i)
        script += key("?", SURVEY);
    script += shot("last.png");
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("setup.png", "w50_survey_run_setup_panel");
    expectGolden("3000.png", "w57_set_station_run_3000");
    expectGolden("3000-search.png", "w73_point_search_nothing_found");
    expectGolden("checktie.png", "w50_survey_run_check_tie");
    expectSame("after-checktie.png", "survey.png");
    expectGolden("last.png", "w50_survey_run_last_point");

    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    // The orientation target's own measurement (the backsight of the default
    // station), then the two survey points.
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
              "DEFAULT\n1\n2\n");
    EXPECT_NE(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 9;"), "0\n");
    EXPECT_NE(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 2;"), "0\n");
    // Every record of the job formats for an export, the measurements with
    // their own values.
    EXPECT_EQ(jobformat::expectFormattedJob(jobTool({"format", root.root()}), jobTool({"orientation", root.root()})),
              3);

    if (const char* out = std::getenv(surveyrun::JOB_FOLDER_VARIABLE); out != nullptr && *out != 0)
    {
        fs::remove_all(out);
        fs::create_directories(out);
        fs::copy_file(db, fs::path(out) / fs::path(db).filename());
    }
}
} // namespace
