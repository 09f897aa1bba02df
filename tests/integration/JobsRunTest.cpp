// The real instrument, headless, on the survey's scene, in two runs on one
// root:
//  - Programs -> Survey -> set-up panel (2400) -> job line -> job search
//    (2900) -> new job (2920): name, creator and notes typed -> store -> the
//    set box (2980) -> the panel shows the new job -> one point recorded.
//    sqlite3's own check passes; the independent record reader finds in the
//    new job its job record (name, creator, notes, a creation time of the
//    run), then a corrections record of the survey's code (107), then the
//    measurement.
//  - Main menu -> data management (7880) -> jobs: the browser (7100) steps
//    left and right, a new job is stored from its form (7120, box 7050), the
//    browser then sets a job as current (2980, back to the menu), and
//    deletes a job (7065): the browser reloads and the job's file is gone.
// The names are digits: the starter's keys type digits into a text field.
// The frames show the run's own date and time: they are looked at, not
// compared; the golden frames of these dialogs are the in-process ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
constexpr int JOBRUN_SEARCH = 2900;
constexpr int JOBRUN_ENTRY = 2920;
constexpr int JOBRUN_SET = 2980;
constexpr int JOBRUN_SURVEY = 2600;
constexpr int JOBRUN_MENU = 7880;
constexpr int JOBRUN_BROWSER = 7100;
constexpr int JOBRUN_FORM = 7120;
constexpr int JOBRUN_SAVED = 7050;
constexpr int JOBRUN_DELETE = 7065;

// "TYPE TOKENS..." of every row of the job file in row order, decoded by
// the independent reader.
std::vector<std::vector<std::string>> decodedRows(const std::string& db, const std::filesystem::path& file)
{
    const std::string script = "import sqlite3, sys\n"
                               "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                               "from read_records import decode\n"
                               "for (blob,) in sqlite3.connect(sys.argv[1]).execute("
                               "'SELECT fs_object FROM fs_main ORDER BY fs_recid'):\n"
                               "    t, tokens = decode(blob)\n"
                               "    print(t, ' '.join(tokens))\n";
    std::ofstream(file) << script;
    std::istringstream lines(starterframes::commandOutput("/usr/bin/python3 '" + file.string() + "' '" + db + "'"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::vector<std::string> tokens;
        for (std::string token; fields >> token;)
            tokens.push_back(token);
        rows.push_back(tokens);
    }
    return rows;
}

long numberOf(const std::string& token)
{
    return token.rfind("i:", 0) == 0 ? std::stol(token.substr(2)) : -1;
}

class JobsRun : public starterframes::StarterRunC
{
protected:
    std::string jobFileOf(const std::string& name) const
    {
        for (const std::string& db : jobFiles())
            if (std::filesystem::path(db).filename() == "job-" + name + "-01.db")
                return db;
        return {};
    }
};

TEST_F(JobsRun, ANewJobFromTheSurveysPanelThenTheDataManagersBrowser)
{
    writeScene(surveyrun::SCENE);
    // The panel's job softkey (its job line does the same).
    std::string script = toPanel() + key("f1", JOBRUN_SEARCH) + shot("2900.png");
    script += key("f1", JOBRUN_ENTRY);
    // Name, creator, note 1, note 2, each taken with ENTER.
    script += type("7007", JOBRUN_ENTRY) + key("enter", JOBRUN_ENTRY);
    script += type("12", JOBRUN_ENTRY) + key("enter", JOBRUN_ENTRY);
    script += type("34", JOBRUN_ENTRY) + key("enter", JOBRUN_ENTRY);
    script += type("56", JOBRUN_ENTRY) + key("enter", JOBRUN_ENTRY) + shot("2920.png");
    script += "key f1\nwaitdialog " + std::to_string(JOBRUN_SET) + "\n" + shotNow("2980.png");
    script += "waitdialog " + std::to_string(SETUP_PANEL) + "\n" + shot("panel.png");
    script += key("f4", JOBRUN_SURVEY) + key("f1", JOBRUN_SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectSoundJob();
    const std::string db = jobFileOf("7007");
    ASSERT_FALSE(db.empty()) << "no job file of the new job";
    const auto rows = decodedRows(db, work / "rows.py");
    ASSERT_GE(rows.size(), 3u);
    // The job record first: name, creator, creation time, content type, notes.
    ASSERT_EQ(rows[0].size(), 7u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][1], "t:7007");
    EXPECT_EQ(rows[0][2], "t:12");
    EXPECT_EQ(rows[0][5], "t:34");
    EXPECT_EQ(rows[0][6], "t:56");
    // Then the corrections of the survey, then the measurement.
    ASSERT_GE(rows[1].size(), 3u);
    EXPECT_EQ(rows[1][0], "9");
    EXPECT_EQ(rows[1][2], "i:107");
    bool measured = false;
    for (std::size_t i = 2; i < rows.size(); ++i)
        measured = measured || rows[i][0] == "10";
    EXPECT_TRUE(measured);
    // The creation time is of this run: beside the corrections record's.
    const long created = numberOf(rows[0][3]);
    const long corrected = numberOf(rows[1][1]);
    EXPECT_GT(created, 0);
    EXPECT_LE(std::labs(corrected - created), 600L) << created << " " << corrected;

    // The data manager's browser over the jobs of the first run.
    const std::size_t filesBefore = jobFiles().size();
    std::string browse = "waitdialog 6520\nkey esc\n" + std::string(starterframes::PASS_LEVEL);
    browse += key("right", starterframes::MAIN_MENU) + key("enter", JOBRUN_MENU);
    browse += key("enter", JOBRUN_BROWSER) + shot("7100-one.png");
    // A new job from the form: its name and creator.
    browse += key("f1", JOBRUN_FORM) + type("8008", JOBRUN_FORM) + key("enter", JOBRUN_FORM);
    browse += type("9", JOBRUN_FORM) + key("enter", JOBRUN_FORM) + shot("7120.png");
    browse += "key f2\nwaitdialog " + std::to_string(JOBRUN_SAVED) + "\n" + shotNow("7050.png");
    browse += "waitdialog " + std::to_string(JOBRUN_BROWSER) + "\n" + shot("7100.png");
    // Right and left over the two jobs.
    browse += key("right", JOBRUN_BROWSER) + shot("7100-right.png");
    browse += key("left", JOBRUN_BROWSER) + shot("7100-left.png");
    // The job before the new one set as current: the set box, then the menu.
    browse += key("left", JOBRUN_BROWSER);
    browse += "key f4\nwaitdialog " + std::to_string(JOBRUN_SET) + "\nwaitdialog " + std::to_string(JOBRUN_MENU) + "\n";
    browse += key("enter", JOBRUN_BROWSER) + shot("7100-current.png");
    // The new job (after the current one) deleted: yes to the question, the
    // browser reloaded on the current job.
    browse += key("right", JOBRUN_BROWSER) + key("f2", JOBRUN_DELETE) + key("f1", JOBRUN_BROWSER);
    browse += shot("7100-deleted.png");
    browse += key("esc", JOBRUN_MENU) + key("esc", starterframes::MAIN_MENU) + "quit\n";
    run(browse);

    expectSoundJob();
    EXPECT_TRUE(jobFileOf("8008").empty()) << "the deleted job's file is still there";
    EXPECT_EQ(jobFiles().size(), filesBefore);
    EXPECT_FALSE(same("7100.png", "7100-right.png"));
    EXPECT_TRUE(same("7100.png", "7100-left.png"));
    EXPECT_TRUE(same("7100-one.png", "7100-deleted.png"));
    for (const char* shot : {"2900", "2920", "2980", "7100", "7120", "7050"})
        EXPECT_TRUE(std::filesystem::exists(file(std::string(shot) + ".png"))) << shot;
}
} // namespace
