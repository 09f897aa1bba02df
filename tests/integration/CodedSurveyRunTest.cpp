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

#include <cstdio>
#include <cstdlib>
#include <memory>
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
// A free code the job refuses: the survey's start stores the job's set-up,
// the coding's selection opens; only then does the job file stop taking
// changes (a failing medium). The starter reads its script from standard
// input, so the run waits there, the selection's screenshot written, while
// the test makes the job refuse. The record softkey shows the memory box,
// not the recorded box, and the selection stays as it was, with the code;
// the job is unchanged and passes sqlite3's integrity check.
TEST_F(CodedSurveyRun, AFreeCodeTheJobRefusesShowsTheMemoryBoxAndStaysInTheSelection)
{
    writeScene(surveyrun::SCENE);
    jobTool({"codes", root.root(), "WALL"});
    constexpr int SURVEY = 2600;
    constexpr int SELECTION = 9000;
    constexpr int MEMORY_BOX = 6700;
    const std::string command = "'" + starterframes::STARTER + "' --root '" + root.root() +
                                "' --headless --scale 1 --script - > '" + file("out.txt") + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> starter(::popen(command.c_str(), "w"), ::pclose);
    ASSERT_NE(starter, nullptr);
    const auto feed = [&](const std::string& lines)
    {
        std::fputs(lines.c_str(), starter.get());
        std::fflush(starter.get());
    };
    const std::string records = "SELECT fs_recid, fs_itemtype, hex(fs_object) FROM fs_main ORDER BY fs_recid;";

    // The panel's start, the code page, its next softkey level, the code
    // softkey: the selection on WALL.
    const std::string toCodePage = key("?", SURVEY) + key("?", SURVEY);
    feed(toPanel() + key("f4", SURVEY) + toCodePage + key("f4", SURVEY) + key("f1", SELECTION) +
         shot("selection.png"));
    // The script's end (the starter ends at the end of its input) is fed
    // only to a starter that is still there.
    const bool atSelection = starterframes::waitInFolder(
        work, [&] { return fs::exists(file("selection.png")); }, starterframes::RUN_WAIT_MS);
    const std::string db = atSelection ? jobFileWith(9) : std::string();
    std::string before;
    if (!db.empty())
    {
        before = starterframes::sqlite(db, records);
        // A folder where SQLite makes the job file's journal: no change can
        // be made (a read-only file would not stop root).
        fs::create_directories(db + "-journal");
        // The record softkey: the memory box, then the selection again.
        feed(key("f2", MEMORY_BOX) + key("esc", SELECTION) + shot("kept.png") + key("esc", SURVEY) +
             key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU));
    }
    if (atSelection)
        feed("quit\n");
    EXPECT_EQ(::pclose(starter.release()), 0) << starterframes::readText(file("out.txt"));
    ASSERT_TRUE(atSelection) << starterframes::readText(file("out.txt"));
    ASSERT_FALSE(db.empty()) << "the start stored no station";

    expectSame("selection.png", "kept.png");
    fs::remove(db + "-journal");
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(starterframes::sqlite(db, records), before) << starterframes::readText(file("out.txt"));
}
} // namespace
