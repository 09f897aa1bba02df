// The real instrument, headless, on a scene with a station and two prism
// targets of known coordinates, user key 1 holding the check tie (status 204
// = 12): Programs -> Survey opens the set-up panel (golden frame), its start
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

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace
{
namespace fs = std::filesystem;

std::string surveyRunSqlite(const std::string& db, const std::string& sql)
{
    const std::string command = "/usr/bin/sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe != nullptr && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
        out += buffer.data();
    return out;
}

class SurveyRun : public starterframes::StarterRunC
{
};

TEST_F(SurveyRun, AllRecordsTwoTargetsIntoASoundJobAndTheCheckTieShowsTheirTie)
{
    setDefaultStatus({{204, 12}});
    fs::create_directories(fs::path(root.root()) / "sim");
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << surveyrun::SCENE;

    std::string script = "wait 3000\n" + std::string(starterframes::PASS_LEVEL);
    script += "key enter\nwait 1500\nkey enter\nwait 1500\n" + shot("setup.png"); // Programs, Survey: the panel
    script += "key f4\nwait 2000\n";                                                // its start
    script += "key f1\nwait 4000\n";                                                // ALL at T1
    for (int i = 0; i < 18; ++i)
        script += "key l\nwait 100\n";
    script += "wait 1000\nkey f1\nwait 4000\n" + shot("survey.png"); // ALL at T2
    // User key 1: the check tie between T1 and T2; its softkey ends it.
    script += "key f7\nwait 1500\n" + shot("checktie.png") + "key f4\nwait 1500\n" + shot("after-checktie.png");
    // The page key to the last page: the kept values of T2 and the prism
    // data (no prism type name on the colour display).
    for (int i = 0; i < 5; ++i)
        script += "key ?\nwait 300\n";
    script += shot("last.png");
    script += "key esc\nwait 1500\nkey esc\nwait 1500\nquit\n";
    run(script);

    expectGolden("setup.png", "w50_survey_run_setup_panel");
    expectGolden("checktie.png", "w50_survey_run_check_tie");
    expectSame("after-checktie.png", "survey.png");
    expectGolden("last.png", "w50_survey_run_last_point");

    std::string db;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(root.root()) / "Internal Memory" / "DB"))
        if (entry.is_regular_file() && surveyRunSqlite(entry.path().string(), "SELECT count(*) FROM fs_main;")
                                               .find_first_not_of("0\n") != std::string::npos &&
            surveyRunSqlite(entry.path().string(), "SELECT count(*) FROM fs_main WHERE fs_itemtype = 10;") != "0\n")
            db = entry.path().string();
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    EXPECT_EQ(surveyRunSqlite(db, "PRAGMA integrity_check;"), "ok\n");
    // The orientation target's own measurement (the backsight of the default
    // station), then the two survey points.
    EXPECT_EQ(surveyRunSqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
              "DEFAULT\n1\n2\n");
    EXPECT_NE(surveyRunSqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 9;"), "0\n");
    EXPECT_NE(surveyRunSqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 2;"), "0\n");

    if (const char* out = std::getenv(surveyrun::JOB_FOLDER_VARIABLE); out != nullptr && *out != 0)
    {
        fs::remove_all(out);
        fs::create_directories(out);
        fs::copy_file(db, fs::path(out) / fs::path(db).filename());
    }
}
} // namespace
