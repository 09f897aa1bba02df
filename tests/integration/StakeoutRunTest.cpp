// The real instrument, headless, staking out two design points: the test
// writes them into the default job, each a known offset from a prism of the
// scene; the starter boots, opens Programs -> Stake-out, confirms the set-up
// (the first design point becomes the target), measures (DIST) and records
// (REC) at the first prism (golden frames of the compute dialog before and
// after the measurement), steps to the second point with the arrow key,
// turns to its prism and measures and records it with ALL. The job (sqlite3, record classes) holds the given point, the
// measurement and the stake-out result of each, under application id 106,
// and the differences equal the offsets within the EDM's resolution.
#include <gtest/gtest.h>

#include "JobFormatCheck.h"
#include "StarterRunFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
// The instrument's own station is its pools' (0, 0, 0, no instrument or
// reflector height); the scene's station and prisms are placed so that the
// prisms' measured points are (0, 30, 0) due north and (30, 0, 0) due east,
// both at the height of the tilting axis.
const char* const STAKEOUTRUN_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target T1 100 230 10 1 1.5
target T2 130 200 10 1 1.5
)";

struct StakeoutRunPointT
{
    const char* id;
    double e, n, h;   // the prism's measured point
    double de, dn, dh; // the design point's offset from it
};
const StakeoutRunPointT STAKEOUTRUN_POINTS[] = {
    {"D1", 0.0, 30.0, 0.0, 0.4, 0.3, 0.25},
    {"D2", 30.0, 0.0, 0.0, -0.2, -0.5, -0.1},
};

class StakeoutRun : public starterframes::StarterRunC
{
};

TEST_F(StakeoutRun, TwoDesignPointsStakedAndRecordedWithTheirOffsets)
{
    // The point list in record order, oldest first: the design points lead.
    setDefaultStatus({{303, 1}});
    writeScene(STAKEOUTRUN_SCENE);
    std::vector<std::string> write{"write", root.root()};
    for (const StakeoutRunPointT& p : STAKEOUTRUN_POINTS)
        for (const std::string& word : {std::string(p.id), std::to_string(p.e + p.de), std::to_string(p.n + p.dn),
                                        std::to_string(p.h + p.dh)})
            write.push_back(word);
    jobTool(write);

    // The compute dialog (4100); the box that a record closes by itself (4310).
    constexpr int COMPUTE = 4100;
    constexpr int RECORDED = 4310;
    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("enter", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) + key("enter", SETUP_PANEL); // Stake-out
    script += key("f4", COMPUTE) + shot("compute-before.png"); // the set-up's start
    script += key("f2", COMPUTE) + shot("compute-after.png");  // DIST at T1
    // The graph's page (the fourth) and back to the first.
    script += key("?", COMPUTE) + key("?", COMPUTE) + key("?", COMPUTE) + shot("compute-graph.png");
    script += key("?", COMPUTE);
    script += key("f3", RECORDED) + "waitdialog 4100\n"; // REC
    // The point list (second field): the arrow steps to D2.
    script += key("down", COMPUTE) + key("right", COMPUTE);
    script += turn("l", 18) + key("f1", RECORDED) + "waitdialog 4100\n" + shot("compute-second.png");
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("compute-before.png", "w51_stakeout_run_before");
    expectGolden("compute-after.png", "w51_stakeout_run_after");
    expectGolden("compute-graph.png", "w51_stakeout_run_graph");

    const std::string db = jobFileWith(15);
    ASSERT_FALSE(db.empty()) << "no job with stake-out results\n" << out;
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, fs_textid FROM fs_main WHERE fs_itemtype IN (14, 10, 15) "
                                        "AND fs_textid <> 'DEFAULT' ORDER BY fs_recid;"),
              "14|D1\n10|D1\n15|\n14|D2\n10|D2\n15|\n");

    // The record classes read the results back.
    std::istringstream records(jobTool({"read", root.root()}));
    int given = 0;
    int results = 0;
    std::string line;
    while (std::getline(records, line))
    {
        std::istringstream words(line);
        int type = 0;
        int application = 0;
        words >> type >> application;
        if (type == 14)
        {
            std::string id;
            words >> id;
            ASSERT_LT(given, 2) << line;
            EXPECT_EQ(application, 106) << line;
            EXPECT_EQ(id, STAKEOUTRUN_POINTS[given].id);
            ++given;
        }
        else if (type == 15)
        {
            double de = 0.0;
            double dn = 0.0;
            double dh = 0.0;
            words >> de >> dn >> dh;
            ASSERT_LT(results, 2) << line;
            const StakeoutRunPointT& p = STAKEOUTRUN_POINTS[results];
            EXPECT_EQ(application, 106) << line;
            // The EDM gives millimetres.
            EXPECT_NEAR(de, p.de, 0.0015) << p.id;
            EXPECT_NEAR(dn, p.dn, 0.0015) << p.id;
            EXPECT_NEAR(dh, p.dh, 0.0015) << p.id;
            ++results;
        }
        else if (type == 10 && application == 106)
        {
            std::string id;
            double slope = 0.0;
            words >> id >> slope;
            // The set-up's backsight ("DEFAULT", no distance) carries the
            // program's code too.
            if (id != "DEFAULT")
            {
                EXPECT_NEAR(slope, 30.0, 0.0015) << line;
            }
        }
    }
    EXPECT_EQ(given, 2);
    EXPECT_EQ(results, 2);
    // Every record formats for an export; the results with their own values.
    const std::string formatted = jobTool({"format", root.root()});
    jobformat::expectFormattedJob(formatted, jobTool({"orientation", root.root()}));
    EXPECT_EQ(jobformat::expectFormattedResults(formatted, jobTool({"results", root.root()})), 2);
}

// A design point typed as coordinates with its id (71): the compute dialog,
// the given point and the measurement carry 71, and the survey, its job
// chosen again, records under 72, the id after the job's last one (the
// typed id was once replaced by "DEFAULT", and the survey went on with
// DEFAULT1).
TEST_F(StakeoutRun, ATypedDesignPointKeepsItsIdAndTheSurveyFollowsIt)
{
    setDefaultStatus({{303, 1}});
    writeScene(STAKEOUTRUN_SCENE);
    constexpr int COMPUTE = 4100;
    constexpr int MANUAL = 4450;
    constexpr int RECORDED = 4310;
    constexpr int JOB_SEARCH = 2900;
    constexpr int SURVEY = 2600;
    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("enter", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) + key("enter", SETUP_PANEL);
    // The third level of the bar: the typed coordinates.
    script += key("f4", COMPUTE) + key("f4", COMPUTE) + key("f4", COMPUTE) + key("f1", MANUAL);
    script += type("71", MANUAL) + key("enter", MANUAL);
    script += "key 0\nkey point\n" + type("4", MANUAL) + key("enter", MANUAL);
    script += type("30", MANUAL) + "key point\n" + type("3", MANUAL) + key("enter", MANUAL);
    script += "key 0\nkey point\n" + type("25", MANUAL) + key("enter", MANUAL) + shot("4450.png");
    script += key("f4", COMPUTE) + shot("compute-typed.png");
    // DIST and REC at T1 (the bar is back on its first level).
    script += key("f2", COMPUTE) + key("f3", RECORDED) + "waitdialog 4100\n";
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU);
    // The survey, its job chosen again on its set-up panel, records at T1
    // under the id it proposes: the one after the job's last.
    script += key("left", PROGRAMS_MENU) + key("enter", SETUP_PANEL) + key("f1", JOB_SEARCH) +
              key("f4", SETUP_PANEL) + key("f4", SURVEY) + shot("2600.png") + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    const std::string db = jobFileWith(15);
    ASSERT_FALSE(db.empty()) << "no job with a stake-out result\n" << out;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, fs_textid FROM fs_main WHERE fs_itemtype IN (14, 10, 15) "
                                        "AND fs_textid <> 'DEFAULT' ORDER BY fs_recid;"),
              "14|71\n10|71\n15|\n10|72\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_textid LIKE 'DEFAULT_%';"), "0\n");
    // Staked against the typed coordinates: the prism is 0.4, 0.3 and 0.25
    // short of them.
    std::istringstream records(jobTool({"read", root.root()}));
    std::string line;
    int results = 0;
    while (std::getline(records, line))
    {
        std::istringstream words(line);
        int type = 0;
        int application = 0;
        double de = 0.0;
        double dn = 0.0;
        double dh = 0.0;
        words >> type >> application >> de >> dn >> dh;
        if (type != 15)
            continue;
        ++results;
        EXPECT_NEAR(de, 0.4, 0.0015) << line;
        EXPECT_NEAR(dn, 0.3, 0.0015) << line;
        EXPECT_NEAR(dh, 0.25, 0.0015) << line;
    }
    EXPECT_EQ(results, 1);
    // For the exports of the program's records (a later CTest entry).
    leaveJobFilesFor("ORLA_STAKEOUT_RUN_JOB");
}
} // namespace
