// The real instrument, headless, on a scene with a station and two prism
// targets of known coordinates: Programs -> Survey opens the survey dialog,
// ALL (F1) measures and records the first target, the telescope turns to the
// second and ALL records it; the last page keeps T2's distances (the scene's
// 40 m) and shows no prism name on the colour display (golden frame); ESC
// ends the program. The job file passes
// sqlite3's integrity check and holds the corrections, the station and two
// survey measurements under the running ids 1 and 2.
#include <gtest/gtest.h>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "support/TempRootC.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace
{
namespace fs = std::filesystem;

// Station 100/200/10 with 1.5 m instrument height; T1 due north, T2 due
// east, both at the height of the tilting axis, so the telescope's start
// pose aims at T1 and eighteen turns of 5 degrees at T2.
const char* const SURVEYRUN_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target T1 100 260 10 1 1.5
target T2 140 200 10 1 1.5
)";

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

TEST(SurveyRun, AllRecordsTwoTargetsIntoASoundJob)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    ASSERT_TRUE(fs::exists(starterframes::STARTER)) << starterframes::STARTER;
    fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(fs::path(root.root()) / "sim");
    std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << SURVEYRUN_SCENE;
    const fs::path work(root.outside());

    std::string script = "wait 3000\n" + std::string(starterframes::PASS_LEVEL);
    script += "key enter\nwait 1500\nkey enter\nwait 1500\n";       // Programs, Survey
    script += "key f1\nwait 4000\n";                               // ALL at T1
    for (int i = 0; i < 18; ++i)
        script += "key l\nwait 100\n";
    script += "wait 1000\nkey f1\nwait 4000\n";                    // ALL at T2
    script += "screenshot " + (work / "survey.png").string() + "\n";
    // The page key to the last page: the kept values of T2 and the prism
    // data (no prism type name on the colour display).
    for (int i = 0; i < 5; ++i)
        script += "key ?\nwait 300\n";
    script += "screenshot " + (work / "last.png").string() + "\n";
    script += "key esc\nwait 1500\nquit\n";
    std::ofstream(work / "survey.txt") << script;

    plat::ProcessC starter;
    starter.setOutputFile((work / "out.txt").string());
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script",
                               (work / "survey.txt").string()},
                              {}));
    int code = -1;
    ASSERT_TRUE(starter.wait(120000, code));
    EXPECT_EQ(code, 0) << starterframes::readText((work / "out.txt").string());

    starterframes::ImageT last;
    ASSERT_TRUE(starterframes::readPng((work / "last.png").string(), last));
    starterframes::blankClock(last);
    const std::string diff = starterframes::compareGolden("w50_survey_run_last_point", last);
    EXPECT_TRUE(diff.empty()) << diff;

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
}
} // namespace
