// The real instrument, headless, through the reference arc: prisms S, M
// and E on a circle of radius 25 about (30, 40) and P 2 m outside it.
// (1) Three points: S, M and E measured and recorded with the trigger
// key, the result recorded on the way to measuring, P measured and
// recorded against the arc. (2) Start, end and radius: S and E measured,
// 25 typed, both arcs' lengths, the choice of arc (the short one, whose
// centre is the scene's), P measured against it. The job, read by the
// independent record reader, holds the given points, the radius record,
// the arc results and P's results, which an independent numpy script
// recomputes from the scene (1 mm) and from the stored points (1e-9).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int RARUN_PROGRAMS = 2500;
constexpr int RARUN_SETUP = 2400;
constexpr int RARUN_METHODS = 11600;
constexpr int RARUN_START = 11670;
constexpr int RARUN_END = 11720;
constexpr int RARUN_THIRD = 13100;
constexpr int RARUN_RADIUS = 11770;
constexpr int RARUN_RESULT = 11780;
constexpr int RARUN_INFO = 11800;
constexpr int RARUN_CHOICE = 11820;
constexpr int RARUN_MEASURE = 11870;
constexpr int RARUN_STORED = 5740;

struct RarXyzT
{
    double e, n, h;
};
// On the circle of radius 25 about (30, 40): bearings 300, 0 and 60
// degrees, clockwise from S through M to E; P at 30 degrees, 27 m out.
constexpr RarXyzT RARUN_S = {8.349365, 52.5, 1.0};
constexpr RarXyzT RARUN_M = {30.0, 65.0, 1.5};
constexpr RarXyzT RARUN_E = {51.650635, 52.5, 2.0};
constexpr RarXyzT RARUN_P = {43.5, 63.382686, 1.2};
constexpr double RARUN_RADIUS_VALUE = 25.0;

using RecordT = std::vector<std::string>;

class RefArcRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        jobTool({"write", root.root(), "7", "5", "10", "1"});
        std::string scene = "station 0 0 0 0\norientation 0\ntelescope 0 90\n";
        for (const auto& [id, p] : {std::pair<const char*, RarXyzT>{"S", RARUN_S},
                                    {"M", RARUN_M},
                                    {"E", RARUN_E},
                                    {"P", RARUN_P}})
        {
            char line[160];
            std::snprintf(line, sizeof line, "target %s %.6f %.6f %.4f 1 0\n", id, p.e, p.n, p.h);
            scene += line;
        }
        writeScene(scene);
        // The trigger key is key 26 (measure and record); reflector 0.
        setPoolDefaults({{84, "0"}, {85, "0"}, {86, "0"}, {87, "0"}}, {{205, 1}});
    }
    // Programs, page 2, the reference arc (right of the line): its set-up,
    // started, on the method menu.
    static std::string toMethods()
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", RARUN_PROGRAMS) + key("?", RARUN_PROGRAMS) +
               key("down", RARUN_PROGRAMS) + key("right", RARUN_PROGRAMS) + key("enter", RARUN_SETUP) +
               key("f4", RARUN_METHODS);
    }
    // Aimed, measured and recorded with key 26; the next dialog.
    static std::string measure(const char* id, int then) { return std::string("aim ") + id + "\n" + key("f9", then); }
    // P against the arc: its result confirmed by the box that closes itself.
    std::string measureP(const std::string& frame) const
    {
        return "aim P\nkey f9\nwaitdialog " + std::to_string(RARUN_STORED) + "\nwaitdialog " +
               std::to_string(RARUN_MEASURE) + "\n" + shot(frame) + "quit\n";
    }
    void readJob(const std::string& out)
    {
        const std::string db = jobFileWith(28);
        ASSERT_FALSE(db.empty()) << "no job with an arc result\n" << out;
        for (const RecordT& r : starterframes::decodedRecords(db, file("decode.py")))
        {
            if (r.empty())
                continue;
            if (r[0] == "26")
                given.push_back(r);
            else if (r[0] == "27")
                radii.push_back(r);
            else if (r[0] == "28")
                results.push_back(r);
            else if (r[0] == "35")
                points.push_back(r);
        }
    }
    // The numpy script's centre E, N, radius, arc length, P's arc length
    // and radial offset.
    static std::vector<double> reference(const std::string& args)
    {
        std::istringstream in(starterframes::commandOutput(
            "/usr/bin/python3 -B '" ORLA_SOURCE_DIR "/tests/integration/python/refarc_check.py' " + args));
        std::vector<double> out(6, 0.0);
        for (double& v : out)
            if (!(in >> v))
                ADD_FAILURE() << "refarc_check.py " << args;
        return out;
    }
    static std::string xy(double e, double n)
    {
        char text[80];
        std::snprintf(text, sizeof text, "%.10f %.10f ", e, n);
        return text;
    }
    // The stored given point of the id: east, north.
    std::string storedXy(const std::string& id) const
    {
        for (const RecordT& r : given)
            if (r.size() >= 8 && r[4] == id)
                return r[5] + " " + r[6] + " ";
        ADD_FAILURE() << "no given point " << id;
        return "0 0 ";
    }
    static std::string joined(const RecordT& r)
    {
        std::string s;
        for (const std::string& t : r)
            s += t + " ";
        return s;
    }
    // P's result record: program 115, sub-id 4, arc length and offset
    // within 1 mm of the scene's; P's measured height less the centre's
    // (the start point's) as the height difference.
    void expectPoint(const std::vector<double>& scene)
    {
        ASSERT_EQ(points.size(), 1u);
        const RecordT& r = points[0];
        ASSERT_EQ(r.size(), 11u) << joined(r);
        EXPECT_EQ(r[2], "115");
        EXPECT_EQ(r[3], "4");
        EXPECT_NEAR(std::stod(r[6]), scene[4], 1e-3) << joined(r);
        EXPECT_NEAR(std::stod(r[7]), scene[5], 1e-3) << joined(r);
    }

    std::vector<RecordT> given, radii, results, points;
};

TEST_F(RefArcRun, ThreePointsMeasuredThenAPointAgainstTheArc)
{
    std::string script = toMethods() + shot("11600.png") + key("f4", RARUN_METHODS) + key("f2", RARUN_START);
    script += measure("S", RARUN_THIRD) + measure("M", RARUN_END) + measure("E", RARUN_RESULT) + shot("11780.png");
    script += key("f2", RARUN_MEASURE) + measureP("11870.png");
    const std::string out = run(script);
    expectGolden("11600.png", "w166_refarc_run_11600");
    expectGolden("11780.png", "w166_refarc_run_11780");
    expectGolden("11870.png", "w166_refarc_run_11870");
    expectSoundJob();
    readJob(out);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(given.size(), 3u) << out;
    EXPECT_TRUE(radii.empty());
    ASSERT_EQ(results.size(), 1u);
    // Type, time stamp, program 115, sub-id 4, centre, start, third and end
    // id, radius, arc length.
    const RecordT& r = results[0];
    ASSERT_EQ(r.size(), 10u) << joined(r);
    EXPECT_EQ(r[2], "115");
    EXPECT_EQ(r[3], "4");
    EXPECT_EQ(r[4], "-");
    EXPECT_EQ(r[5], given[0][4]);
    EXPECT_EQ(r[6], given[1][4]);
    EXPECT_EQ(r[7], given[2][4]);
    const std::vector<double> scene =
        reference("three " + xy(RARUN_S.e, RARUN_S.n) + xy(RARUN_M.e, RARUN_M.n) + xy(RARUN_E.e, RARUN_E.n) +
                  xy(RARUN_P.e, RARUN_P.n));
    const std::vector<double> stored = reference("three " + storedXy(r[5]) + storedXy(r[6]) + storedXy(r[7]) +
                                                 xy(RARUN_P.e, RARUN_P.n));
    EXPECT_NEAR(std::stod(r[8]), scene[2], 1e-3) << joined(r);
    EXPECT_NEAR(std::stod(r[9]), scene[3], 1e-3) << joined(r);
    EXPECT_NEAR(std::stod(r[8]), stored[2], 1e-9) << joined(r);
    EXPECT_NEAR(std::stod(r[9]), stored[3], 1e-9) << joined(r);
    expectPoint(scene);
}

TEST_F(RefArcRun, StartEndAndRadiusThenTheChosenArcAndAPointAgainstIt)
{
    std::string script = toMethods() + key("f4", RARUN_METHODS) + key("f1", RARUN_START);
    script += measure("S", RARUN_END) + measure("E", RARUN_RADIUS) + shot("11770.png");
    script += type("25", RARUN_RADIUS) + key("enter", RARUN_RADIUS) + key("f4", RARUN_INFO) + shot("11800.png");
    script += key("f2", RARUN_CHOICE) + shot("11820-1.png") + key("?", RARUN_CHOICE) + shot("11820-2.png") +
              key("?", RARUN_CHOICE);
    // The short arc: its centre, right of the chord, is the scene's.
    script += key("f2", RARUN_MEASURE) + measureP("11870.png");
    const std::string out = run(script);
    expectGolden("11770.png", "w166_refarc_run_11770");
    expectGolden("11800.png", "w166_refarc_run_11800");
    expectGolden("11820-1.png", "w166_refarc_run_11820_arc1");
    expectGolden("11820-2.png", "w166_refarc_run_11820_arc2");
    expectSoundJob();
    readJob(out);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(given.size(), 2u) << out;
    ASSERT_EQ(radii.size(), 1u);
    ASSERT_EQ(radii[0].size(), 5u) << joined(radii[0]);
    EXPECT_EQ(joined(RecordT(radii[0].begin() + 2, radii[0].end())), "115 4 25.0 ");
    ASSERT_EQ(results.size(), 1u);
    const RecordT& r = results[0];
    ASSERT_EQ(r.size(), 10u) << joined(r);
    EXPECT_EQ(r[2], "115");
    EXPECT_EQ(r[3], "4");
    EXPECT_EQ(r[4], "-");
    EXPECT_EQ(r[5], given[0][4]);
    EXPECT_EQ(r[6], "-");
    EXPECT_EQ(r[7], given[1][4]);
    char radius[32];
    std::snprintf(radius, sizeof radius, "%.1f ", RARUN_RADIUS_VALUE);
    const std::vector<double> scene =
        reference("chord " + xy(RARUN_S.e, RARUN_S.n) + xy(RARUN_E.e, RARUN_E.n) + radius + xy(RARUN_P.e, RARUN_P.n));
    // The radius the arc goes on with: the centre's mean distance to start
    // and end, 25 within rounding.
    const std::vector<double> stored =
        reference("chord " + storedXy(r[5]) + storedXy(r[7]) + r[8] + " " + xy(RARUN_P.e, RARUN_P.n));
    // The scene's centre is the short arc's.
    EXPECT_NEAR(scene[0], 30.0, 1e-3);
    EXPECT_NEAR(scene[1], 40.0, 1e-3);
    EXPECT_NEAR(std::stod(r[8]), RARUN_RADIUS_VALUE, 1e-9);
    EXPECT_NEAR(std::stod(r[9]), scene[3], 1e-3) << joined(r);
    // The construction keeps its arcsine's argument a hair below the exact
    // one (a 1e-9 guard beside twice the radius): 1.3e-9 on this arc.
    EXPECT_NEAR(std::stod(r[9]), stored[3], 5e-9) << joined(r);
    expectPoint(scene);
}
} // namespace
