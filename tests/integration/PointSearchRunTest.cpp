// The real instrument, headless, picking its points through the point
// search (8300 the list, 8370 the job selection, 8315 the coordinate entry,
// 8385 nothing found, 8395 the stored box):
//  - Stake-out: the compute dialog's list softkey lists the job's design
//    points; the third is chosen, the telescope turned to its prism,
//    measured and recorded: the stake-out result holds its offsets.
//  - Set orientation's backsight entry on the orientation runs' scene: an id
//    not in the job (box 6120) opens the job selection; there an id only
//    another job holds is found through the all-jobs entry and measured,
//    the coordinate entry stores a new point the orientation takes, the id
//    stored alone has no coordinates (the orientation refuses it), and an
//    unknown id searched shows 8385.
// A root without any job cannot be had here (the instrument makes its default
// job as it starts): 8390 is tested in process.
// The ids are digits: the starter's keys type digits into an id field, and
// a softkey pressed while the field is being typed goes to its editor.
#include <gtest/gtest.h>

#include "OrientationRunFixture.h"
#include "StarterRunFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int PSRUN_LIST = 8300;
constexpr int PSRUN_COORDINATES = 8315;
constexpr int PSRUN_JOBS = 8370;
constexpr int PSRUN_NOTHING = 8385;
constexpr int PSRUN_SAVED = 8395;
constexpr int PSRUN_NOT_IN_JOB = 6120;

// The instrument stands at its pools' (0, 0, 0); the prisms' measured points
// lie at (0, 30, 0) due north and (30, 0, 0) due east.
const char* const PSRUN_STAKEOUT_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target T1 100 230 10 1 1.5
target T2 130 200 10 1 1.5
)";

class PointSearchStakeoutRun : public starterframes::StarterRunC
{
};

TEST_F(PointSearchStakeoutRun, TheListSoftkeyChoosesTheDesignPointThatIsStakedOut)
{
    setDefaultStatus({{303, 1}});
    writeScene(PSRUN_STAKEOUT_SCENE);
    // 33 lies 0.2 m east, 0.1 m south and 0.05 m above the east prism.
    jobTool({"write", root.root(), "31", "0.4", "30.3", "0.25", "32", "0.1", "29.9", "0", "33", "30.2", "-0.1",
             "0.05"});

    constexpr int COMPUTE = 4100;
    constexpr int RECORDED = 4310;
    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("enter", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) + key("enter", SETUP_PANEL);
    script += key("f4", COMPUTE);
    // The second softkey level: the list (4126).
    script += key("f4", COMPUTE) + key("f2", PSRUN_LIST) + shot("list.png");
    script += key("down", PSRUN_LIST) + key("down", PSRUN_LIST) + key("enter", COMPUTE) + shot("chosen.png");
    // Back to the first softkey level (four levels), ALL at the east prism.
    script += key("f4", COMPUTE) + key("f4", COMPUTE) + key("f4", COMPUTE);
    script += turn("l", 18) + key("f1", RECORDED) + "waitdialog 4100\n" + shot("recorded.png");
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("list.png", "w73_point_search_stakeout_list");
    expectGolden("chosen.png", "w73_point_search_stakeout_chosen");

    std::istringstream records(jobTool({"read", root.root()}));
    std::string line;
    std::vector<std::string> given;
    int results = 0;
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
            given.push_back(id);
        }
        else if (type == 15)
        {
            double de = 0.0;
            double dn = 0.0;
            double dh = 0.0;
            words >> de >> dn >> dh;
            // The EDM gives millimetres.
            EXPECT_NEAR(de, 0.2, 0.0015) << line;
            EXPECT_NEAR(dn, -0.1, 0.0015) << line;
            EXPECT_NEAR(dh, 0.05, 0.0015) << line;
            ++results;
        }
    }
    EXPECT_EQ(given, std::vector<std::string>{"33"}) << out;
    EXPECT_EQ(results, 1);
}

class PointSearchBacksightRun : public orientationrun::OrientationRunC
{
protected:
    // The fixed points of the default job, "ID E N H" ("-" for no value).
    std::string fixedPoints() { return jobTool({"fixedpoints", root.root()}); }
};

TEST_F(PointSearchBacksightRun, AnIdOfAnotherJobIsFoundThroughTheAllJobsEntry)
{
    // 104 only in the other job, north-east of the station like 103.
    jobTool({"writejob", root.root(), "OTHER", "104", "140", "240", "10"});
    std::string script = toPanel() + key("f3", METHOD) + key("f1", ENTRY);
    script += type("104", ENTRY) + key("enter", PSRUN_NOT_IN_JOB) + key("esc", PSRUN_JOBS) + shot("8370.png");
    // The all-jobs entry lies between the last and the first job.
    script += key("left", PSRUN_JOBS) + shot("8370-all.png");
    script += key("f1", PSRUN_LIST) + shot("8300.png");
    script += key("enter", MEASURING) + shot("measuring.png") + "quit\n";
    const std::string out = run(script);
    expectGolden("8370.png", "w73_point_search_backsight_8370");
    expectGolden("8370-all.png", "w73_point_search_backsight_8370_all");
    expectGolden("8300.png", "w73_point_search_backsight_all_jobs");
    expectGolden("measuring.png", "w73_point_search_backsight_measuring");
}

TEST_F(PointSearchBacksightRun, ANewPointEnteredWithItsCoordinatesIsTakenAsTheBacksight)
{
    // 301 is in no job: the job selection, its coordinate entry, stored.
    std::string script = toPanel() + key("f3", METHOD) + key("f1", ENTRY);
    script += type("301", ENTRY) + key("enter", PSRUN_NOT_IN_JOB) + key("esc", PSRUN_JOBS);
    script += key("f2", PSRUN_COORDINATES) + key("down", PSRUN_COORDINATES);
    script += type("140", PSRUN_COORDINATES) + key("enter", PSRUN_COORDINATES);
    script += type("240", PSRUN_COORDINATES) + key("enter", PSRUN_COORDINATES);
    script += type("10", PSRUN_COORDINATES) + key("enter", PSRUN_COORDINATES) + shot("8315.png");
    script += "key f1\nwaitdialog " + std::to_string(PSRUN_SAVED) + "\n" + shotNow("8395.png");
    script += "waitdialog " + std::to_string(MEASURING) + "\n" + shot("measuring.png") + "quit\n";
    const std::string out = run(script);
    expectGolden("8315.png", "w73_point_search_backsight_8315");
    expectGolden("8395.png", "w73_point_search_backsight_8395");
    expectGolden("measuring.png", "w73_point_search_backsight_new_point");
    EXPECT_NE(fixedPoints().find("301 140.0000 240.0000 10.0000\n"), std::string::npos) << fixedPoints() << out;
}

TEST_F(PointSearchBacksightRun, AnIdStoredAloneHasNoCoordinates)
{
    // Stored, then refused as a backsight: it has no coordinates (2160).
    constexpr int NO_COORDINATES = 2160;
    std::string script = toPanel() + key("f3", METHOD) + key("f1", ENTRY);
    script += type("302", ENTRY) + key("enter", PSRUN_NOT_IN_JOB) + key("esc", PSRUN_JOBS);
    script += "key f3\nwaitdialog " + std::to_string(PSRUN_SAVED) + "\n";
    script += "waitdialog " + std::to_string(NO_COORDINATES) + "\n" + key("f1", ENTRY) + "quit\n";
    const std::string out = run(script);
    EXPECT_NE(fixedPoints().find("302 - - -\n"), std::string::npos) << fixedPoints() << out;
}

TEST_F(PointSearchBacksightRun, AnUnknownIdSearchedFindsNothing)
{
    std::string script = toPanel() + key("f3", METHOD) + key("f1", ENTRY);
    script += type("999", ENTRY) + key("enter", PSRUN_NOT_IN_JOB) + key("esc", PSRUN_JOBS);
    script += key("f1", PSRUN_NOTHING) + shot("8385.png") + key("esc", ENTRY) + "quit\n";
    run(script);
    expectGolden("8385.png", "w73_point_search_nothing_found");
}
} // namespace
