// The real instrument, headless, records three prism targets with the
// survey's ALL and codes them as an operator does: T1 without a code; before
// T2 the code softkey opens the free coding, whose record softkey records the
// code WALL on its own; for T3 the code softkey's selection takes the code
// TREE of the code list with its attributes, which ALL records linked to the
// measurement (the attributes page shows them: golden frame). The code list
// comes from the job helper before the instrument boots. The job passes
// sqlite3's integrity check and holds the three measurements, the free code
// and the thematic code with its attribute values. Run by CTest with
// ORLA_CODED_RUN_JOB set, it leaves the job file there for the job export's
// run (GSI, a user format and DXF, read back by an independent reader).
#include <gtest/gtest.h>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <cstdlib>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The survey run's scene (station 100/200/10 oriented to north, T1 north
// and T2 east of it at the height of the tilting axis, air of 0 ppm) with T3
// south of it: eighteen more turns of 5 degrees from T2.
const std::string CODED_SCENE = std::string(surveyrun::SCENE) + "target T3 100 140 10 1 1.5\n";

// run_job_records coding: the measurements with their linked code and the
// code records, in record order. The free code holds no point id; the
// thematic code follows its measurement (status 138: code after).
const char* const CODED_RECORDS = "10 DEFAULT -\n"
                                  "10 1 -\n"
                                  "13 0 - WALL - - - - - - - -\n"
                                  "10 2 -\n"
                                  "10 3 TREE\n"
                                  "13 0 3 TREE oak 120 8 - - - - -\n";

class CodedSurveyRun : public starterframes::StarterRunC
{
};

TEST_F(CodedSurveyRun, ThreeTargetsWithAFreeCodeAndAThematicCodeWithAttributes)
{
    writeScene(CODED_SCENE);
    // The code list, in list order: WALL first, TREE second.
    jobTool({"codes", root.root(), "WALL", "TREE/Kind=oak/Girth=120/Crown=8"});

    constexpr int SURVEY = 2600;
    constexpr int SELECTION = 9000;
    constexpr int RECORDED_BOX = 9155;
    const std::string toCodePage = key("?", SURVEY) + key("?", SURVEY);
    std::string script = toPanel() + key("f4", SURVEY); // the panel's start
    script += key("f1", SURVEY);                         // ALL at T1
    script += turn("l", 18);
    // The code page, its next softkey level and the code softkey: the free
    // coding's selection stands on the first code, WALL; its record softkey
    // records it on its own (the box closes by itself).
    script += toCodePage + key("f4", SURVEY) + key("f1", SELECTION);
    script += key("f2", RECORDED_BOX) + "waitdialog " + std::to_string(SURVEY) + "\n";
    // Back to the first softkey level (the code page has three): ALL at T2.
    script += key("f4", SURVEY) + key("f4", SURVEY) + key("f1", SURVEY);
    script += turn("l", 18);
    // The selection again, one code on: TREE, accepted with its attributes.
    script += key("f4", SURVEY) + key("f1", SELECTION) + key("right", SELECTION) + key("f1", SURVEY);
    // The attributes page (on the first softkey level) shows them; ALL at T3.
    script += key("?", SURVEY) + shot("attributes.png") + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("attributes.png", "w50_coded_survey_run_attributes");
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
              "DEFAULT\n1\n2\n3\n");
    // The free code before T2 on its own, TREE linked to T3 with the list's
    // attribute values.
    EXPECT_EQ(jobTool({"coding", root.root()}), CODED_RECORDS);

    if (const char* out = std::getenv("ORLA_CODED_RUN_JOB"); out != nullptr && *out != 0)
    {
        fs::remove_all(out);
        fs::create_directories(out);
        fs::copy_file(db, fs::path(out) / fs::path(db).filename());
    }
}
// A job file that takes no change (a failing medium): the survey's start,
// which stores the job's station and orientation, shows the memory box and
// stays on the set-up panel, which says what is set as before; the job is
// unchanged and passes sqlite3's integrity check. (The coding's record
// refused by the job is shown through the coding dialog's own test: the
// survey cannot be started into a job that refuses every write, and a job
// file altered from outside to refuse only code records is refused by name
// when the start opens it.)
TEST_F(CodedSurveyRun, AStartTheJobRefusesShowsTheMemoryBoxAndStaysOnThePanel)
{
    writeScene(surveyrun::SCENE);
    jobTool({"codes", root.root(), "WALL"});
    constexpr int SURVEY = 2600;
    constexpr int MEMORY_BOX = 6700;
    // The first run records T1 into the default job.
    run(toPanel() + key("f4", SURVEY) + key("f1", SURVEY) + "quit\n");
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    const std::string records = "SELECT fs_recid, fs_itemtype, hex(fs_object) FROM fs_main ORDER BY fs_recid;";
    const std::string before = starterframes::sqlite(db, records);
    // A folder where SQLite makes the job file's journal: no change can be
    // made (a read-only file would not stop root).
    fs::create_directories(db + "-journal");
    starterframes::forgetAbnormalShutdown(root.root());

    // After a restart the start stores the station and orientation again:
    // the memory box, then the panel as it was.
    std::string script = toPanel() + shot("panel.png") + key("f4", MEMORY_BOX) + key("esc", SETUP_PANEL);
    script += shot("kept.png") + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectSame("panel.png", "kept.png");
    fs::remove(db + "-journal");
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(starterframes::sqlite(db, records), before) << out;
}
} // namespace
