// The real instrument, headless, on a scene with prisms on both base
// points, one off the line and one on the foot point; fixed points of two of
// them in the job before the start. Programs (third page) -> Point
// projection: the set-up confirmed, a new base line of base point 1 typed and
// found by id in the point search and base point 2 measured (the telescope
// turned onto its prism), a point typed and projected, the result recorded
// and both views shown, the foot point staked out (measured and recorded at
// its prism). A second start of the instrument asks for the kept line and
// projects the same point on it. The job, read with sqlite3 and the independent record decoder,
// holds the two base points, the projected point, the result and the stake
// record under code 127, the stake record's along and offset to go within
// the EDM's resolution of 0.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10 with 1.5 m instrument height, orientation 0; the
// instrument's own station is its pools' (0, 0, 0), so a prism at the height
// of the tilting axis is measured at its plan offset from the scene's
// station, height 0. Base point 1 (fixed point 500) due north 30 m, base
// point 2 due east 30 m (Hz 90: 18 coarse steps of 5 degrees), the point
// off the line (fixed point 501) north-east, the foot of its perpendicular
// on the line at (15, 15): Hz 45, 9 coarse steps back from base point 2.
const char* const PROJECTIONRUN_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target T1 100 230 10 1 1.5
target T2 130 200 10 1 1.5
target T3 115 215 10 1 1.5
target T4 130 230 10 1 1.5
)";
constexpr double PROJECTIONRUN_COARSE_DEG = 5.0;
// Telescope steps from Hz a to Hz b (degrees), right positive.
int projectionRunSteps(double fromDeg, double toDeg)
{
    return static_cast<int>(std::lround((toDeg - fromDeg) / PROJECTIONRUN_COARSE_DEG));
}

constexpr int PROJECTIONRUN_MENU = 22010;
constexpr int PROJECTIONRUN_BASE1 = 22020;
constexpr int PROJECTIONRUN_BASE2 = 22030;
constexpr int PROJECTIONRUN_POINT = 22050;
constexpr int PROJECTIONRUN_COORD = 22070;
constexpr int PROJECTIONRUN_OFFSET = 22080;
constexpr int PROJECTIONRUN_STAKE = 22090;
constexpr int PROJECTIONRUN_QUESTION = 22110;
constexpr int PROJECTIONRUN_LIST = 8300;

class ProjectionRun : public starterframes::StarterRunC
{
protected:
    // Programs, the third page, its second program.
    std::string toProjection() const
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) +
               key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) + key("enter", SETUP_PANEL) +
               key("f4", PROJECTIONRUN_MENU);
    }
};

TEST_F(ProjectionRun, ALineOfAFoundAndAMeasuredPointAProjectionItsRecordAndTheStakedFoot)
{
    writeScene(PROJECTIONRUN_SCENE);
    jobTool({"write", root.root(), "500", "0", "30", "0", "501", "30", "30", "0"});

    std::string script = toProjection() + shot("22010.png");
    // A new base line: 500 typed, found by id and taken from the list.
    script += key("f1", PROJECTIONRUN_BASE1) + shot("22020.png");
    script += type("500", PROJECTIONRUN_BASE1) + key("enter", PROJECTIONRUN_BASE1);
    script += key("f2", PROJECTIONRUN_LIST) + key("f1", PROJECTIONRUN_BASE2);
    // Base point 2 measured at T2 (DIST), then taken.
    script += turn("l", projectionRunSteps(0.0, 90.0)) + key("f1", PROJECTIONRUN_BASE2) + shot("22030.png");
    script += key("f4", PROJECTIONRUN_MENU);
    // Project: the line of this run, no question. North 30, east 30 typed.
    script += key("f2", PROJECTIONRUN_POINT) + shot("22050.png");
    script += key("down", PROJECTIONRUN_POINT) + type("30", PROJECTIONRUN_POINT) + key("enter", PROJECTIONRUN_POINT);
    script += type("30", PROJECTIONRUN_POINT) + key("enter", PROJECTIONRUN_POINT);
    script += key("f4", PROJECTIONRUN_COORD) + shot("22070.png");
    // Record, the offset view and back, the stake-out.
    script += key("f1", PROJECTIONRUN_COORD) + key("f2", PROJECTIONRUN_OFFSET) + shot("22080.png");
    script += key("f2", PROJECTIONRUN_COORD) + key("f3", PROJECTIONRUN_STAKE) + shot("22090-before.png");
    // At the foot's prism T3: DIST, then REC.
    script += turn("j", -projectionRunSteps(90.0, 45.0)) + key("f2", PROJECTIONRUN_STAKE) + shot("22090-after.png");
    script += key("f3", PROJECTIONRUN_STAKE);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    // The kept line reaches the pool files with the pools' backup, well
    // before the run ends.
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    const std::string out = run(script);
    expectGolden("22010.png", "w162_projection_run_22010");
    expectGolden("22020.png", "w162_projection_run_22020");

    // Started again: the kept line, asked for and taken.
    starterframes::forgetAbnormalShutdown(root.root());
    std::string again = toProjection();
    again += key("f2", PROJECTIONRUN_QUESTION) + shot("22110.png");
    again += key("f1", PROJECTIONRUN_POINT) + shot("22050-kept.png");
    // The same point projected on the kept line, recorded.
    again += key("down", PROJECTIONRUN_POINT) + type("30", PROJECTIONRUN_POINT) + key("enter", PROJECTIONRUN_POINT);
    again += type("30", PROJECTIONRUN_POINT) + key("enter", PROJECTIONRUN_POINT);
    again += key("f4", PROJECTIONRUN_COORD) + key("f1", PROJECTIONRUN_COORD);
    again += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(again);
    expectGolden("22110.png", "w162_projection_run_22110");
    expectGolden("22050-kept.png", "w162_projection_run_22050_kept");

    const std::string db = jobFileWith(115);
    ASSERT_FALSE(db.empty()) << "no job with a projection stake record\n" << out;
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, count(*) FROM fs_main WHERE fs_itemtype BETWEEN 112 AND "
                                        "115 GROUP BY fs_itemtype ORDER BY fs_itemtype;"),
              "112|2\n113|2\n114|2\n115|1\n");
    std::vector<std::vector<std::string>> given;
    std::vector<std::string> projected;
    std::vector<std::string> result;
    std::vector<std::string> keptResult;
    std::vector<std::string> stake;
    int measurements = 0;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        ASSERT_GE(r.size(), 4u);
        if (r[0] == "112")
            given.push_back(r);
        else if (r[0] == "113" && projected.empty())
            projected = r;
        else if (r[0] == "114")
            (result.empty() ? result : keptResult) = r;
        else if (r[0] == "115")
            stake = r;
        else if (r[0] == "10" && r[2] == "127" && r[3] == "0")
            ++measurements;
        if (r[0] == "112" || r[0] == "113" || r[0] == "114" || r[0] == "115")
            EXPECT_EQ(r[2], "127") << r[0];
    }
    // Fields: type, time, application, sub-id, id, easting, northing, height.
    ASSERT_EQ(given.size(), 2u);
    ASSERT_EQ(given[0].size(), 8u);
    EXPECT_EQ(given[0][4], "500");
    EXPECT_NEAR(std::stod(given[0][5]), 0.0, 1e-9);
    EXPECT_NEAR(std::stod(given[0][6]), 30.0, 1e-9);
    EXPECT_NEAR(std::stod(given[1][5]), 30.0, 0.005);
    EXPECT_NEAR(std::stod(given[1][6]), 0.0, 0.005);
    ASSERT_EQ(projected.size(), 8u);
    EXPECT_NEAR(std::stod(projected[5]), 30.0, 1e-9);
    EXPECT_NEAR(std::stod(projected[6]), 30.0, 1e-9);
    // Foot easting, northing, line height, along, offset, height difference.
    ASSERT_EQ(result.size(), 11u);
    EXPECT_NEAR(std::stod(result[5]), 15.0, 0.005);
    EXPECT_NEAR(std::stod(result[6]), 15.0, 0.005);
    EXPECT_NEAR(std::stod(result[8]), 15.0 * std::sqrt(2.0), 0.005);
    EXPECT_NEAR(std::stod(result[9]), -15.0 * std::sqrt(2.0), 0.005);
    // The second run's projection on the kept line: the same foot, along
    // and offset (the pool files keep about 13 digits; the typed point's
    // height is the last height difference of each run).
    ASSERT_EQ(keptResult.size(), 11u);
    for (int i = 5; i < 10; ++i)
        EXPECT_NEAR(std::stod(keptResult[i]), std::stod(result[i]), 1e-9) << i;
    // The staked id, reflector height, along, offset and height to go.
    ASSERT_EQ(stake.size(), 9u);
    EXPECT_NEAR(std::stod(stake[6]), 0.0, 0.005);
    EXPECT_NEAR(std::stod(stake[7]), 0.0, 0.005);
    // Base point 2 and the staked point were measured; the typed point not.
    EXPECT_EQ(measurements, 2);
}
} // namespace
