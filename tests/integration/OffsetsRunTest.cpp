// The real instrument, headless, finding points by offsets: the survey's
// function-key menu starts the offsets program (31500). The angle offset
// measures the side prism due north, the telescope turns one key step right
// to the target and records it; the single distance measures the prism
// again and records the point 2 m from it, a quarter turn right of the way
// back to the station; the cylinder takes its tangents one step either
// side of north, the front at the prism, and records the centre. Each is a
// hidden-point target of the program (11) in the job, at the scene's
// geometry within 1 mm (read with the independent record decoder). Once
// more, the hidden-point method opens 3200 over the program and escape
// brings the choice of method back.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10, instrument height 1.5, the circle oriented to north;
// the side prism 10 m due north at the height of the tilting axis.
constexpr double OFFRUN_PI = 3.141592653589793;
constexpr double OFFRUN_STEP = 5.0 * OFFRUN_PI / 180.0;
constexpr double OFFRUN_SIDE = 10.0;
constexpr double OFFRUN_AXIS = 11.5;
constexpr double OFFRUN_OFFSET = 2.0;

constexpr int OFFRUN_SURVEY = 2600;
constexpr int OFFRUN_FNC = 4000;
constexpr int OFFRUN_SELECT = 31500;
constexpr int OFFRUN_ANGLE = 31510;
constexpr int OFFRUN_SINGLE = 31531;
constexpr int OFFRUN_CYLINDER = 31551;
constexpr int OFFRUN_RECORDED = 31577;
constexpr int OFFRUN_HIDDEN_POINT = 3200;

struct OffRunPointT
{
    double e, n, h;
};

// The angle offset's target: one key step right of the prism, as far away.
OffRunPointT angleTarget()
{
    return {100.0 + OFFRUN_SIDE * std::sin(OFFRUN_STEP), 200.0 + OFFRUN_SIDE * std::cos(OFFRUN_STEP), OFFRUN_AXIS};
}

// The single distance's target: 2 m from the prism, a quarter turn right
// of the way back to the station (south), so due west of it.
OffRunPointT singleTarget()
{
    return {100.0 - OFFRUN_OFFSET, 200.0 + OFFRUN_SIDE, OFFRUN_AXIS};
}

// The cylinder whose tangents lie one step either side of north and whose
// front is the prism.
OffRunPointT cylinderCentre()
{
    const double radius = OFFRUN_SIDE * std::sin(OFFRUN_STEP) / (1.0 - std::sin(OFFRUN_STEP));
    return {100.0, 200.0 + OFFRUN_SIDE + radius, OFFRUN_AXIS};
}

std::string offsetsRunScene()
{
    const OffRunPointT a = angleTarget();
    const OffRunPointT s = singleTarget();
    std::ostringstream scene;
    scene.precision(12);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "temperature 12\npressure 1013.25\nhumidity 42\n"
          << "target SIDE 100 " << 200.0 + OFFRUN_SIDE << " " << OFFRUN_AXIS << " 1 0\n"
          << "target ANGLE " << a.e << " " << a.n << " " << a.h << " reflectorless 0\n"
          << "target SINGLE " << s.e << " " << s.n << " " << s.h << " reflectorless 0\n";
    return scene.str();
}

std::string offRunJoined(const std::vector<std::string>& record)
{
    std::string out;
    for (const std::string& field : record)
        out += field + " ";
    return out;
}

class OffsetsRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(offsetsRunScene());
        setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {87, "1.5"}, {88, "1.5"}}, {});
    }
    // The function-key menu, the offsets item: the first time on the menu's
    // second page, later where the menu kept its focus.
    static std::string openOffsets(bool first = false)
    {
        return key("f6", OFFRUN_FNC) + (first ? key("?", OFFRUN_FNC) : std::string()) + key("enter", OFFRUN_SELECT);
    }
};

TEST_F(OffsetsRun, AngleSingleDistanceAndCylinderOffsetsAreRecordedAndTheHiddenPointComesBack)
{
    std::string script = toPanel() + key("f4", OFFRUN_SURVEY) + openOffsets(true) + shot("31500.png");
    // Angle: the distance to the prism, one step right to the target, record.
    script += key("f1", OFFRUN_ANGLE) + key("f1", OFFRUN_ANGLE) + turn("l", 1) + key("?", OFFRUN_ANGLE) +
              shot("31510.png");
    script += "key f2\nwaitdialog " + std::to_string(OFFRUN_RECORDED) + "\n" + shotNow("31577.png");
    script += "waitdialog " + std::to_string(OFFRUN_SURVEY) + "\n" + turn("j", 1);
    // Single distance: 2 m (third field), a quarter turn (100 gon, the
    // instrument's unit; the field after it), measure, record.
    script += openOffsets() + key("f2", OFFRUN_SINGLE) + key("down", OFFRUN_SINGLE) + key("down", OFFRUN_SINGLE) +
              type("2", OFFRUN_SINGLE) + key("enter", OFFRUN_SINGLE) + type("100", OFFRUN_SINGLE) +
              key("enter", OFFRUN_SINGLE);
    script += key("f2", OFFRUN_SINGLE) + shot("31531.png");
    script += "key f3\nwaitdialog " + std::to_string(OFFRUN_RECORDED) + "\n";
    script += "waitdialog " + std::to_string(OFFRUN_SURVEY) + "\n";
    // Cylinder (second level): no added distance at the prism, the tangents
    // one step either side, back on the bisector, the centre measured.
    script += openOffsets() + key("f4", OFFRUN_SELECT) + key("f1", OFFRUN_CYLINDER) + type("0", OFFRUN_CYLINDER) +
              key("enter", OFFRUN_CYLINDER);
    script += turn("j", 1) + key("f2", OFFRUN_CYLINDER) + turn("l", 2) + key("f3", OFFRUN_CYLINDER);
    script += turn("j", 1) + key("f1", OFFRUN_CYLINDER) + shot("31551.png");
    // Leave (second level of the bar): the survey again.
    script += key("f4", OFFRUN_CYLINDER) + key("f3", OFFRUN_SURVEY);
    // The hidden point as a method, and escape back to the choice.
    script += openOffsets() + key("f3", OFFRUN_HIDDEN_POINT) + shot("3200.png") + key("esc", OFFRUN_SELECT) +
              key("esc", OFFRUN_SURVEY) + "quit\n";
    run(script);
    expectGolden("31500.png", "w94_offsets_run_31500");
    expectGolden("31510.png", "w94_offsets_run_31510");
    expectGolden("31531.png", "w94_offsets_run_31531");
    expectGolden("31551.png", "w94_offsets_run_31551");
    expectGolden("3200.png", "w94_offsets_run_3200");
    expectSoundJob();

    const std::string db = jobFileWith(71);
    ASSERT_FALSE(db.empty()) << "no job with an offset point";
    std::vector<std::vector<std::string>> points;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
        if (!r.empty() && r[0] == "71")
            points.push_back(r);
    ASSERT_EQ(points.size(), 3u);
    // Fields: type, time, application, sub-id, point id, code, easting,
    // northing, height; the single distance has no height.
    const OffRunPointT expected[3] = {angleTarget(), singleTarget(), cylinderCentre()};
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<std::string>& r = points[i];
        ASSERT_EQ(r.size(), 9u) << offRunJoined(r);
        EXPECT_EQ(r[2], "11") << offRunJoined(r);
        EXPECT_EQ(r[3], "0") << offRunJoined(r);
        EXPECT_NEAR(std::stod(r[6]), expected[i].e, 0.001) << offRunJoined(r);
        EXPECT_NEAR(std::stod(r[7]), expected[i].n, 0.001) << offRunJoined(r);
        if (i != 1)
            EXPECT_NEAR(std::stod(r[8]), expected[i].h, 0.001) << offRunJoined(r);
    }
    // Successive point ids.
    EXPECT_NE(points[0][4], points[1][4]);
    EXPECT_NE(points[1][4], points[2][4]);
    // For the exports of the program's records (a later CTest entry).
    leaveJobFilesFor("ORLA_OFFSETS_RUN_JOB");
}
} // namespace
