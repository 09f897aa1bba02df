// The real instrument, headless, the scene's prisms on the start and end of
// a clothoid turning left that starts straight (radius 150, A 75, length
// 37.5: the end from the reference script's clothoid) and of an arc.
// Programs -> page 3 -> Road 2D -> set-up (2400) -> element selection
// (16000). The spiral: its start measured and recorded (16020), its end
// (16080), the accepted element (16160), its entries (16380: left,
// starting straight, radius 150, A 75; a negative radius refused first
// with 11375), the start chainage 500 (16170, kept by the locate softkey,
// whose located-point dialog 16234 is left again with ESC).
// Back to the selection; the arc: both points measured, a radius too short
// for the chord refused (16150), radius 50 to the right accepted (16170).
// The job is then read independently: sqlite3's integrity check and the
// storage tests' Python reader of the records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
// Station at the origin, the circle oriented to north; the prisms at the
// tilting axis' height.
const char* const ROAD2DRUN_SCENE = R"(station 0 0 0 1.5
orientation 0
telescope 0 90
target SA 20 30 1.5 1 0
target SE 42.92671063533767 59.64226672599494 1.5 1 0
target CA -30 40 1.5 1 0
target CE -70 60 1.5 1 0
)";
constexpr int ROAD2DRUN_SELECTION = 16000;
constexpr int ROAD2DRUN_START = 16020;
constexpr int ROAD2DRUN_END = 16080;
constexpr int ROAD2DRUN_NO_DISTANCE = 16140;
constexpr int ROAD2DRUN_NOT_VALID = 16150;
constexpr int ROAD2DRUN_ACCEPTED = 16160;
constexpr int ROAD2DRUN_CHAINAGE = 16170;
constexpr int ROAD2DRUN_CURVE = 16300;
constexpr int ROAD2DRUN_SPIRAL = 16380;
constexpr int ROAD2DRUN_CHECK_INPUT = 11375;
constexpr int ROAD2DRUN_LIST = 8300;

class Road2DRun : public starterframes::StarterRunC
{
protected:
    static std::string value(const std::string& digits, int dialog)
    {
        return type(digits, dialog) + key("enter", dialog);
    }
    // Script lines booting to the element selection: Programs, page 3 (COGO,
    // projection, road 2D), the set-up started.
    static std::string toSelection()
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) +
               key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) +
               key("enter", SETUP_PANEL) + key("f4", ROAD2DRUN_SELECTION);
    }
    // Both points of an element: aimed at, measured and recorded.
    std::string measureElement(const char* start, const char* end, const std::string& tag) const
    {
        std::string out = std::string("aim ") + start + "\nwaitsettled\n" + key("f2", ROAD2DRUN_START) +
                          shot("16020-" + tag + "-measured.png") + key("f1", ROAD2DRUN_END) +
                          shot("16080-" + tag + ".png");
        out += std::string("aim ") + end + "\nwaitsettled\n" + key("f2", ROAD2DRUN_END) +
               shot("16080-" + tag + "-measured.png") + "key f1\nwaitdialog " + std::to_string(ROAD2DRUN_ACCEPTED) +
               "\n" + shotNow("16160-" + tag + ".png");
        return out;
    }
};

TEST_F(Road2DRun, ASpiralAndAnArcFromMeasuredPointsWithTheirEntries)
{
    writeScene(ROAD2DRUN_SCENE);
    std::string script = toSelection() + shot("16000.png");
    // The spiral; recording before any distance is refused.
    script += key("f3", ROAD2DRUN_START) + shot("16020.png") + key("f3", ROAD2DRUN_NO_DISTANCE) +
              shot("16140.png") + key("f4", ROAD2DRUN_START);
    script += measureElement("SA", "SE", "spiral") + "waitdialog " + std::to_string(ROAD2DRUN_SPIRAL) + "\n" +
              shot("16380-parameter.png");
    // The other mode looked at and left again (it clears the values), a
    // negative radius refused, then radius 150 and A 75 (enter moves on to
    // the next field).
    script += key("right", ROAD2DRUN_SPIRAL) + shot("16380-length.png") + key("left", ROAD2DRUN_SPIRAL);
    script += key("down", ROAD2DRUN_SPIRAL) + "key minus\n" + type("5", ROAD2DRUN_SPIRAL);
    script += key("enter", ROAD2DRUN_CHECK_INPUT) + shot("11375.png") + key("f4", ROAD2DRUN_SPIRAL);
    // The refused entry's enter moved on: back up to the radius.
    script += key("up", ROAD2DRUN_SPIRAL) + value("150", ROAD2DRUN_SPIRAL) + value("75", ROAD2DRUN_SPIRAL) + shot("16380-entered.png");
    script += "key f4\nwaitdialog " + std::to_string(ROAD2DRUN_ACCEPTED) + "\nwaitdialog " +
              std::to_string(ROAD2DRUN_CHAINAGE) + "\n";
    script += value("500", ROAD2DRUN_CHAINAGE) + shot("16170.png") + key("f2", 16234) +
              key("esc", ROAD2DRUN_CHAINAGE);
    script += key("esc", ROAD2DRUN_SPIRAL) + key("esc", ROAD2DRUN_START) + key("esc", ROAD2DRUN_SELECTION);
    // The arc.
    script += key("f2", ROAD2DRUN_START) + measureElement("CA", "CE", "arc") + "waitdialog " +
              std::to_string(ROAD2DRUN_CURVE) + "\n";
    script += value("20", ROAD2DRUN_CURVE) + key("right", ROAD2DRUN_CURVE) +
              shot("16300.png") + key("f4", ROAD2DRUN_NOT_VALID) + shot("16150.png") + key("f4", ROAD2DRUN_CURVE);
    script += key("up", ROAD2DRUN_CURVE) + value("50", ROAD2DRUN_CURVE) + "key f4\nwaitdialog " +
              std::to_string(ROAD2DRUN_ACCEPTED) + "\nwaitdialog " + std::to_string(ROAD2DRUN_CHAINAGE) + "\n" +
              shot("16170-arc.png") + "quit\n";
    const std::string out = run(script);

    for (const char* name : {"16000", "16020", "16140", "16020-spiral-measured", "16080-spiral",
                             "16080-spiral-measured", "16160-spiral", "16380-parameter", "11375", "16380-length",
                             "16380-entered", "16170", "16300", "16150", "16170-arc"})
        expectGolden(std::string(name) + ".png", std::string("w172_road2d_run_") + name);
    expectSoundJob();

    const std::string db = jobFileWith(88);
    ASSERT_FALSE(db.empty()) << "no job with a spiral entry\n" << out;
    std::vector<std::vector<std::string>> measured;
    std::vector<std::vector<std::string>> entries;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.size() < 4)
            continue;
        // The set-up's orientation measurement (sub-id 5) aside.
        if (r[0] == "10" && r[3] != "5")
            measured.push_back(r);
        if (r[0] == "83" || r[0] == "87" || r[0] == "88")
            entries.push_back(std::vector<std::string>(r.begin() + 2, r.end()));
    }
    std::string shownRecords;
    for (const auto& m : measured)
    {
        for (const auto& f : m)
            shownRecords += f + " ";
        shownRecords += "\n";
    }
    ASSERT_EQ(measured.size(), 4u) << shownRecords;
    for (std::size_t i = 0; i < measured.size(); ++i)
    {
        EXPECT_EQ(measured[i][2], "96");
        EXPECT_EQ(measured[i][3], "1");
        EXPECT_EQ(measured[i][4], std::to_string(i + 1));
    }
    // Application 96, sub-id 1, then the fields: the spiral (radius, A,
    // length, the left-hand word 183), its chainage entry (start chainage,
    // start and end id), the refused and the accepted curve (radius and the
    // right-hand word 182).
    const std::vector<std::vector<std::string>> expected = {
        {"96", "1", "150.0", "75.0", "37.5", "Left"},
        {"96", "1", "500.0", "1", "2"},
        {"96", "1", "20.0", "Right"},
        {"96", "1", "50.0", "Right"},
    };
    EXPECT_EQ(entries, expected);
}

// A straight from a point found in the job and a measured one: the start
// typed (100, a fixed point on the first prism), found with the point
// search and taken from its list; the program stops for the search and
// takes the point when it starts again (16080 with the end id 101); the
// end measured; the chainage entry keeps both ids.
TEST_F(Road2DRun, AStraightFromAFoundStartAndAMeasuredEnd)
{
    writeScene(ROAD2DRUN_SCENE);
    jobTool({"write", root.root(), "100", "20", "30", "1.5"});
    std::string script = toSelection() + key("f1", ROAD2DRUN_START);
    // The id typed, then More and Search: the list, its first point taken.
    script += type("100", ROAD2DRUN_START) + key("enter", ROAD2DRUN_START) + key("f4", ROAD2DRUN_START) +
              key("f1", ROAD2DRUN_LIST) + key("f1", ROAD2DRUN_END) + shot("16080-found.png");
    script += "aim SE\nwaitsettled\nkey f1\nwaitdialog " + std::to_string(ROAD2DRUN_ACCEPTED) + "\nwaitdialog " +
              std::to_string(ROAD2DRUN_CHAINAGE) + "\n" + shot("16170-straight.png") + key("f2", 16230) +
              "quit\n";
    const std::string out = run(script);
    expectGolden("16080-found.png", "w172_road2d_run_16080_found");
    expectGolden("16170-straight.png", "w172_road2d_run_16170_straight");
    expectSoundJob();
    const std::string db = jobFileWith(83);
    ASSERT_FALSE(db.empty()) << "no job with a chainage entry\n" << out;
    std::vector<std::string> ids;
    std::vector<std::vector<std::string>> chains;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.size() >= 5 && r[0] == "10" && r[3] == "1")
            ids.push_back(r[4]);
        if (r[0] == "83")
            chains.push_back(std::vector<std::string>(r.begin() + 2, r.end()));
    }
    // Only the end was measured; the found start is not measured again.
    EXPECT_EQ(ids, std::vector<std::string>{"101"});
    EXPECT_EQ(chains, (std::vector<std::vector<std::string>>{{"96", "1", "0.0", "100", "101"}}));
}

// The stake-out of a station and offset on the spiral of the first run and
// of the arc's centre. The scene adds a prism 2 m right of the spiral's
// point at chainage 20, one 0.20 across and 0.15 along the line of sight
// from the stake point of chainage 30 on the left side (left offset 2.5),
// and one near the arc's centre. The points come from the reference
// script's Fresnel clothoid (start azimuth 0.7), not from the program's
// series: chainage 20 at (32.70144545, 45.44759970), tangent azimuth
// 0.66444444; the stake point of 30 left 2.5 at (36.6678750672,
// 54.8983114985); the arc's centre at (-30, 90).
const char* const ROAD2DRUN_STAKE_SCENE = R"(station 0 0 0 1.5
orientation 0
telescope 0 90
target SA 20 30 1.5 1 0
target SE 42.92671063533767 59.64226672599494 1.5 1 0
target CA -30 40 1.5 1 0
target CE -70 60 1.5 1 0
target P3 34.2759644 44.21435598 1.5 1 0
target P4 36.4182480134 54.8846610753 1.5 1 0
target P5 -29.9 90.05 1.5 1 0
)";
constexpr int ROAD2DRUN_LOCATE_SPIRAL = 16234;
constexpr int ROAD2DRUN_STAKE_ENTRIES = 16250;
constexpr int ROAD2DRUN_STAKE = 16270;

double road2dRunNumber(const std::string& text)
{
    return std::stod(text);
}

// The plan position of a measurement record (Hz, V, slope distance after
// the id) from the station at the origin, oriented to north.
std::array<double, 2> road2dRunPlan(const std::vector<std::string>& record)
{
    const double hz = road2dRunNumber(record[5]);
    const double v = road2dRunNumber(record[6]);
    const double sd = road2dRunNumber(record[7]);
    return {sd * std::sin(v) * std::sin(hz), sd * std::sin(v) * std::cos(hz)};
}

// The stake point of chainage 30, 2.5 left, on the spiral (left, starting
// straight, radius 150, length 37.5) between the measured start and end,
// from the reference script's Fresnel clothoid: its start direction is the
// chord's turned back by the local end's angle, as the program takes it.
std::vector<double> road2dRunScriptStake(const std::vector<std::string>& start, const std::vector<std::string>& end,
                                         const std::filesystem::path& script)
{
    const std::array<double, 2> s = road2dRunPlan(start);
    const std::array<double, 2> e = road2dRunPlan(end);
    std::ofstream(script) << "import math, sys\n"
                             "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/programs/roads')\n"
                             "import numpy as np\n"
                             "from reference_alignment import Clothoid\n"
                             "sx, sy, ex, ey = (float(v) for v in sys.argv[1:5])\n"
                             "local = Clothoid((0.0, 0.0), 0.0, None, -150.0, 37.5).point(37.5)\n"
                             "theta = math.atan2(ey - sy, ex - sx) - math.atan2(local[1], local[0])\n"
                             "c = Clothoid((sx, sy), theta, None, -150.0, 37.5)\n"
                             "th = c.direction(30.0)\n"
                             "p = c.point(30.0) - 2.5 * np.array([math.sin(th), -math.cos(th)])\n"
                             "print('%.10f %.10f' % (p[0], p[1]))\n";
    char args[160];
    std::snprintf(args, sizeof args, " %.10f %.10f %.10f %.10f", s[0], s[1], e[0], e[1]);
    std::istringstream in(starterframes::commandOutput("/usr/bin/python3 -B '" + script.string() + "'" + args));
    std::vector<double> out;
    double v = 0.0;
    while (in >> v)
        out.push_back(v);
    return out;
}

TEST_F(Road2DRun, TheStakeoutOfAStationAndOffsetOnASpiralAndOfAnArcsCentre)
{
    writeScene(ROAD2DRUN_STAKE_SCENE);
    std::string script = toSelection() + key("f3", ROAD2DRUN_START);
    // The spiral as in the first run: left, starting straight, radius 150,
    // A 75; start chainage 0.
    script += measureElement("SA", "SE", "stake") + "waitdialog " + std::to_string(ROAD2DRUN_SPIRAL) + "\n";
    script += key("down", ROAD2DRUN_SPIRAL) + value("150", ROAD2DRUN_SPIRAL) + value("75", ROAD2DRUN_SPIRAL);
    script += "key f4\nwaitdialog " + std::to_string(ROAD2DRUN_ACCEPTED) + "\nwaitdialog " +
              std::to_string(ROAD2DRUN_CHAINAGE) + "\n";
    script += value("0", ROAD2DRUN_CHAINAGE) + key("f2", ROAD2DRUN_LOCATE_SPIRAL) + shot("16234.png");
    // The third prism: its distance shows chainage 20 and offset +2, then
    // it is measured and recorded.
    script += "aim P3\nwaitsettled\n" + key("f2", ROAD2DRUN_LOCATE_SPIRAL) + shot("16234-measured.png") +
              key("f1", ROAD2DRUN_LOCATE_SPIRAL);
    // The stake-out entries: first chainage 0, offsets 2.5, interval 10,
    // design height 1.5.
    script += key("esc", ROAD2DRUN_CHAINAGE) + key("f3", ROAD2DRUN_STAKE_ENTRIES) +
              value("0", ROAD2DRUN_STAKE_ENTRIES) + value("2.5", ROAD2DRUN_STAKE_ENTRIES) +
              value("2.5", ROAD2DRUN_STAKE_ENTRIES) + value("10", ROAD2DRUN_STAKE_ENTRIES) +
              value("1.5", ROAD2DRUN_STAKE_ENTRIES) + shot("16250.png") + key("f4", ROAD2DRUN_STAKE);
    // Chainage 30 on the left side; the fourth prism measured and recorded.
    script += shot("16270.png") + key("down", ROAD2DRUN_STAKE) + key("right", ROAD2DRUN_STAKE) +
              key("right", ROAD2DRUN_STAKE) + key("right", ROAD2DRUN_STAKE) + key("down", ROAD2DRUN_STAKE) +
              key("right", ROAD2DRUN_STAKE) + "aim P4\nwaitsettled\n" + key("f1", ROAD2DRUN_STAKE) +
              shot("16270-left.png");
    // The arc from its two prisms as in the first run, its centre staked on
    // the fifth prism.
    script += key("esc", ROAD2DRUN_STAKE_ENTRIES) + key("f1", ROAD2DRUN_CHAINAGE) + key("esc", ROAD2DRUN_SPIRAL) +
              key("esc", ROAD2DRUN_START) + key("esc", ROAD2DRUN_SELECTION) + key("f2", ROAD2DRUN_START) +
              measureElement("CA", "CE", "stake-arc") + "waitdialog " + std::to_string(ROAD2DRUN_CURVE) + "\n";
    script += value("50", ROAD2DRUN_CURVE) + key("right", ROAD2DRUN_CURVE) + "key f4\nwaitdialog " +
              std::to_string(ROAD2DRUN_ACCEPTED) + "\nwaitdialog " + std::to_string(ROAD2DRUN_CHAINAGE) + "\n";
    script += key("f3", ROAD2DRUN_STAKE_ENTRIES) + key("f3", ROAD2DRUN_STAKE) + "aim P5\nwaitsettled\n" +
              key("f1", ROAD2DRUN_STAKE) + shot("16270-centre.png") + "quit\n";
    const std::string out = run(script);

    for (const char* name : {"16234", "16234-measured", "16250", "16270", "16270-left", "16270-centre"})
        expectGolden(std::string(name) + ".png", std::string("w173_road2d_run_") + name);
    expectSoundJob();

    const std::string db = jobFileWith(86);
    ASSERT_FALSE(db.empty()) << "no job with a stake result\n" << out;
    std::vector<std::vector<std::string>> located;
    std::vector<std::vector<std::string>> entries;
    std::vector<std::vector<std::string>> fixed;
    std::vector<std::vector<std::string>> results;
    std::vector<std::vector<std::string>> centres;
    std::vector<std::vector<std::string>> centreResults;
    std::vector<std::vector<std::string>> measured;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.empty())
            continue;
        // The program's measurements (the set-up's orientation aside).
        if (r[0] == "10" && r.size() > 8 && r[2] == "96" && r[3] == "1")
            measured.push_back(r);
        if (r[0] == "84")
            located.push_back(r);
        else if (r[0] == "85")
            entries.push_back(r);
        else if (r[0] == "86")
            results.push_back(r);
        else if (r[0] == "89")
            centres.push_back(r);
        else if (r[0] == "90")
            centreResults.push_back(r);
    }
    // The fixed points wherever the job keeps them.
    for (const std::string& f : jobFiles())
        for (const auto& r : starterframes::decodedRecords(f, file("decode.py")))
            if (!r.empty() && r[0] == "18")
                fixed.push_back(r);
    // 84: type, time, 96, 1, id, the value without meaning, chainage,
    // offset, distance along, height.
    ASSERT_EQ(located.size(), 1u) << out;
    ASSERT_EQ(located[0].size(), 10u);
    EXPECT_EQ(located[0][2], "96");
    EXPECT_NEAR(road2dRunNumber(located[0][6]), 20.0, 2e-3);
    EXPECT_NEAR(road2dRunNumber(located[0][7]), 2.0, 2e-3);
    EXPECT_NEAR(road2dRunNumber(located[0][8]), 20.0, 2e-3);
    // 85: the entries as typed: first chainage, left, right, interval,
    // height.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(entries[0].begin() + 2, entries[0].end()),
              (std::vector<std::string>{"96", "1", "0.0", "2.5", "2.5", "10.0", "1.5"}));
    // The fixed point: its id, class, E, N, H, code.
    ASSERT_EQ(fixed.size(), 1u);
    ASSERT_GE(fixed[0].size(), 6u);
    EXPECT_EQ(fixed[0][1], "30.000+L2.500");
    // The element is the one measured (the telescope settles within a
    // fraction of a millimetre of the prisms): the script's stake point is
    // computed from the measured start and end as the job holds them.
    ASSERT_EQ(measured.size(), 7u) << out;
    const std::vector<double> stake = road2dRunScriptStake(measured[0], measured[1], file("stake.py"));
    ASSERT_EQ(stake.size(), 2u);
    EXPECT_NEAR(stake[0], 36.6678750672, 2e-3);
    EXPECT_NEAR(stake[1], 54.8983114985, 2e-3);
    EXPECT_NEAR(road2dRunNumber(fixed[0][3]), stake[0], 2e-4);
    EXPECT_NEAR(road2dRunNumber(fixed[0][4]), stake[1], 2e-4);
    EXPECT_EQ(road2dRunNumber(fixed[0][5]), 1.5);
    // 86: reflector height, along, turn, distance to go, across, height to
    // go.
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].size(), 11u);
    EXPECT_NEAR(road2dRunNumber(results[0][6]), 0.15, 2e-3);
    EXPECT_NEAR(road2dRunNumber(results[0][7]), 0.0030363729641389448, 3e-7);
    EXPECT_NEAR(road2dRunNumber(results[0][9]), 0.20, 2e-3);
    // The centre: 89 its id and E, N, H; 90 centre minus the prism.
    ASSERT_EQ(centres.size(), 1u);
    ASSERT_EQ(centres[0].size(), 8u);
    // The centre of the right-hand circle of radius 50 through the measured
    // arc points.
    const std::array<double, 2> a = road2dRunPlan(measured[4]);
    const std::array<double, 2> b = road2dRunPlan(measured[5]);
    const double chord = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double h = std::sqrt(50.0 * 50.0 - chord * chord / 4.0);
    const double centreE = (a[0] + b[0]) / 2.0 + h * (b[1] - a[1]) / chord;
    const double centreN = (a[1] + b[1]) / 2.0 - h * (b[0] - a[0]) / chord;
    EXPECT_NEAR(centreE, -30.0, 2e-3);
    EXPECT_NEAR(centreN, 90.0, 2e-3);
    EXPECT_NEAR(road2dRunNumber(centres[0][5]), centreE, 1e-6);
    EXPECT_NEAR(road2dRunNumber(centres[0][6]), centreN, 1e-6);
    ASSERT_EQ(centreResults.size(), 1u);
    ASSERT_EQ(centreResults[0].size(), 7u);
    EXPECT_NEAR(road2dRunNumber(centreResults[0][4]), -0.1, 2e-3);
    EXPECT_NEAR(road2dRunNumber(centreResults[0][5]), -0.05, 2e-3);
}
} // namespace
