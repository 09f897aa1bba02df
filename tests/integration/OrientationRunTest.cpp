// The real instrument, headless, setting its orientation from the survey's
// set-up panel on a scene whose circle's zero points 30 degrees east of
// north. The instrument root holds the scene's station in its pools and a
// job with that station and the fixed points of the scene's three prisms
// (written by a helper with the job classes before the starter boots; the
// same helper reads the orientation's records back afterwards).
//  - Backsight points: the panel's orientation line opens the method (2190),
//    its points the backsight entry (2100); 101 is measured in face I and,
//    through the zenith, face II, 102 in face I; the results (2220), the
//    residuals (2240), set (2140), and the survey aimed at 103 shows its
//    azimuth as Hz (with ORLA_ORIENTATION_RUN_JOB set, its job file is left
//    there for the LandXML export). The job holds two targets (sub-id 5, source 10), one
//    measurement per face with sequence face + 1, a result of method 2 over
//    two targets with the scene's orientation and two residuals, all under
//    the survey's code 107.
//  - Entered Hz (2120): an Hz entered while aimed 30 degrees left of 101
//    follows the telescope to 101 and is set there; the result has method 1
//    and the offset at entry, the scene's orientation.
//  - One backsight (2210): an Hz entered at 101 and set with the angle only;
//    method 1, the target (source 10) without coordinates.
// Each leaves the survey reading the azimuth of 103 (golden frames).
#include <gtest/gtest.h>

#include "JobFormatCheck.h"
#include "OrientationRunFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using orientationrun::ORIENTATIONRUN_ORIENTATION;
using orientationrun::ORIENTATIONRUN_RESOLUTION;
using orientationrun::OrientationRunRecordT;

class OrientationRun : public orientationrun::OrientationRunC
{
};

TEST_F(OrientationRun, TwoBacksightsMeasuredInBothFacesSetTheSceneOrientation)
{
    std::string script = toPanel() + twoBacksights();
    script += surveyAtThird("j", "survey.png"); // from 102
    const std::string out = run(script);

    expectGolden("2190.png", "w54_orientation_run_2190");
    expectGolden("2100.png", "w54_orientation_run_2100");
    expectGolden("2220.png", "w54_orientation_run_2220");
    expectGolden("2240.png", "w54_orientation_run_2240");
    expectConfirmGolden();
    expectGolden("survey.png", "w54_orientation_run_survey");

    expectSoundJob();
    const std::vector<OrientationRunRecordT> all = records();
    int targets = 0;
    int measurements = 0;
    int results = 0;
    int residuals = 0;
    std::string faces;
    for (const OrientationRunRecordT& r : all)
    {
        std::ostringstream line;
        line << r.type << " " << r.application << " " << r.subId << " " << r.pointId;
        SCOPED_TRACE(line.str());
        EXPECT_EQ(r.application, 107);
        if (r.type == 6)
        {
            ++targets;
            EXPECT_EQ(r.subId, 5);
            ASSERT_EQ(r.values.size(), 3u);
            EXPECT_EQ(r.values[0], "10");
        }
        else if (r.type == 10)
        {
            ++measurements;
            EXPECT_EQ(r.subId, 5);
            ASSERT_FALSE(r.values.empty());
            faces += r.pointId + "/" + r.values[0] + " ";
        }
        else if (r.type == 7)
        {
            ++results;
            ASSERT_EQ(r.values.size(), 4u);
            EXPECT_EQ(r.values[0], "2");
            EXPECT_EQ(r.values[1], "2");
            expectNearAngle(angle(r.values[2]), ORIENTATIONRUN_ORIENTATION, "orientation");
        }
        else if (r.type == 8)
        {
            ++residuals;
            ASSERT_EQ(r.values.size(), 1u);
            EXPECT_NEAR(angle(r.values[0]), 0.0, ORIENTATIONRUN_RESOLUTION);
        }
    }
    EXPECT_EQ(targets, 2) << out;
    EXPECT_EQ(measurements, 3);
    // One measurement per face, its sequence the face + 1.
    EXPECT_EQ(faces, "101/1 101/2 102/1 ");
    EXPECT_EQ(results, 1);
    EXPECT_EQ(residuals, 2);
    // Every record of the job formats for an export (the targets of sub-id 5
    // are skipped), the measurements with their own values.
    EXPECT_EQ(jobformat::expectFormattedJob(jobTool({"format", root.root()}), jobTool({"orientation", root.root()})),
              measurements);

    // Run by CTest with ORLA_ORIENTATION_RUN_JOB set, it leaves its job
    // file there for the LandXML export of the exchange formats' tests.
    if (const char* out = std::getenv("ORLA_ORIENTATION_RUN_JOB"); out != nullptr && *out != 0)
    {
        const std::string db = jobFileWith(7);
        ASSERT_FALSE(db.empty());
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        std::filesystem::copy_file(db, std::filesystem::path(out) / std::filesystem::path(db).filename());
    }
}

TEST_F(OrientationRun, EnteredHzFollowsTheTelescopeAndIsSetAtTheBacksight)
{
    // Aimed 45 degrees left of 101 (azimuth 315 degrees, 350 gon), the Hz
    // entered there turns with the telescope back to 101 and is set there.
    // 2120: the entered Hz.
    std::string script = toPanel() + key("f3", METHOD) + key("f1", ENTRY);
    script += key("f4", ENTRY) + key("f2", 2120) + turn("j", 9);
    script += type("350", 2120) + key("enter", 2120) + turn("l", 9) + shot("2120.png");
    script += "key f1\n" + confirmShot();
    script += surveyAtThird("l", "survey.png"); // from 101
    const std::string out = run(script);

    expectGolden("2120.png", "w54_orientation_run_2120");
    expectConfirmGolden();
    expectGolden("survey.png", "w54_orientation_run_survey");

    expectSoundJob();
    int results = 0;
    for (const OrientationRunRecordT& r : records())
    {
        EXPECT_EQ(r.application, 107) << r.type;
        if (r.type == 7)
        {
            ++results;
            ASSERT_EQ(r.values.size(), 4u);
            EXPECT_EQ(r.values[0], "1");
            // The offset at entry: the circle 285 degrees against 315.
            EXPECT_NEAR(std::fabs(angle(r.values[2])), ORIENTATIONRUN_ORIENTATION, ORIENTATIONRUN_RESOLUTION);
        }
    }
    EXPECT_EQ(results, 1) << out;
}

TEST_F(OrientationRun, OneBacksightWithAnEnteredHzSetsTheAngleOnly)
{
    // Aimed at 101 (azimuth 0): Hz 0 entered in the third line, set with
    // the angle only.
    // 2210: one backsight.
    std::string script = toPanel() + key("f3", METHOD) + key("f2", 2210);
    script += key("down", 2210) + key("down", 2210) + type("0", 2210) + key("enter", 2210) + shot("2210.png");
    script += "key f2\n" + confirmShot();
    script += surveyAtThird("l", "survey.png"); // from 101
    const std::string out = run(script);

    expectGolden("2210.png", "w54_orientation_run_2210");
    expectConfirmGolden();
    expectGolden("survey.png", "w54_orientation_run_survey");

    expectSoundJob();
    int targets = 0;
    int results = 0;
    for (const OrientationRunRecordT& r : records())
    {
        EXPECT_EQ(r.application, 107) << r.type;
        if (r.type == 6)
        {
            ++targets;
            ASSERT_EQ(r.values.size(), 3u);
            EXPECT_EQ(r.values[0], "10");
            EXPECT_EQ(r.values[1], "-");
            EXPECT_EQ(r.values[2], "-");
        }
        else if (r.type == 7)
        {
            ++results;
            ASSERT_EQ(r.values.size(), 4u);
            EXPECT_EQ(r.values[0], "1");
        }
    }
    EXPECT_EQ(targets, 1) << out;
    EXPECT_EQ(results, 1) << out;
}

// Set station through the point search: the list softkey (3004) lists the
// job's points, fixed points first, newest first (8300); the data view
// of 103 (8340) and back; ENTER chooses 103 and the set-up goes on to the
// instrument height and back to the panel; the job then holds the station.
TEST_F(OrientationRun, SetStationTakesThePointChosenInTheSearchList)
{
    constexpr int SET_STATION = 3000;
    constexpr int HEIGHT = 3020;
    constexpr int POINT_LIST = 8300;
    constexpr int POINT_VIEW = 8340;
    std::string script = toPanel();
    script += key("2", SET_STATION) + key("f2", POINT_LIST) + shot("list.png");
    script += key("f2", POINT_VIEW) + shot("view.png") + key("esc", POINT_LIST);
    script += key("enter", HEIGHT) + type("1.6", HEIGHT) + key("enter", SETUP_PANEL) + "quit\n";
    const std::string out = run(script);
    expectGolden("list.png", "w73_point_search_station_list");
    expectGolden("view.png", "w73_point_search_view");
    // The job holds the set-up's station on 103 with the height typed: the
    // record classes read it, sqlite3 finds its row.
    expectSoundJob();
    std::istringstream lines(jobTool({"stations", root.root()}));
    std::string line;
    std::string newest;
    while (std::getline(lines, line))
        newest = line;
    EXPECT_NE(newest.find(" 102 103 140.0000 240.0000 10.0000 1.6000"), std::string::npos) << newest << "\n" << out;
    const std::string db = jobFileWith(2);
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 2 AND fs_textid = '103';"),
              "1\n");
}

// An id only the point search can settle (101 is a fixed point and a
// station of the job): set station from the panel and the backsight entry
// both open the point search's list (golden frame over set station); ESC
// there leaves the search and keeps their dialog.
TEST_F(OrientationRun, TypedIdsThatNeedThePointSearchOpenItsList)
{
    jobTool({"station", root.root(), "101", "100", "260", "10", "1.5"});
    constexpr int SET_STATION = 3000;
    constexpr int POINT_LIST = 8300;
    std::string script = toPanel();
    script += key("2", SET_STATION) + type("101", SET_STATION) + key("enter", POINT_LIST) + shot("station-list.png");
    script += key("esc", SET_STATION) + key("esc", SETUP_PANEL);
    script += key("f3", METHOD) + key("f1", ENTRY) + type("101", ENTRY) + key("enter", POINT_LIST) +
              key("esc", ENTRY) + "quit\n";
    run(script);
    expectGolden("station-list.png", "w73_point_search_list");
}
} // namespace
