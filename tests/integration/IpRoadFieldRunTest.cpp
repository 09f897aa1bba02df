// The real instrument, headless, staking out and surveying cross sections
// on the road of four intersection points (a spiral-curve-spiral turning
// right, one turning left) stored as principal points, laid so that the
// instrument's own station (0, 0, 0) stands on the axis of the first
// straight at chainage 50. The scene's prisms stand on the design point of
// chainage 120 (on the entering spiral, on the axis), of chainage 170 3 m
// right (on the arc), and on two cross-section points beside the station
// (50 m, 5 m right; 51 m, 4 m left). Programs -> the road -> 2400 -> 31100
// -> layout -> 31169: the first chainage typed, aimed, measured, recorded
// (31279), the chainage steps on; the second chainage with offset 3,
// measured, recorded; the design point shown (31352); the prism recorded
// as a fixed point; ESC, the cross-section survey 31149: each prism aimed,
// measured and recorded; the point data: the stake results (31330), one
// deleted, the cross-section points (31342). The job, read with sqlite3 and
// the independent record reader, holds the records named by packed ids
// that unpack to what was staked, with the prisms' coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
// The road of the road program's run, moved so that chainage 50 on the
// first straight (azimuth 30 degrees) lies at the origin.
constexpr double IPFIELD_SHIFT_E = 1025.0;
constexpr double IPFIELD_SHIFT_N = 5043.3013;
constexpr int IPFIELD_SETUP = 2400;
constexpr int IPFIELD_MAIN = 31100;
constexpr int IPFIELD_LAYOUT = 31126;
constexpr int IPFIELD_STAKE = 31169;
constexpr int IPFIELD_SURVEY = 31149;
constexpr int IPFIELD_SAVED = 31279;
constexpr int IPFIELD_DESIGN = 31352;
constexpr int IPFIELD_POINTS = 31324;
constexpr int IPFIELD_RESULTS = 31330;
constexpr int IPFIELD_SECTIONS = 31342;
constexpr int IPFIELD_DELETE = 7075;

// The textbook clothoid at arc length l (A^2 = R L): along and square to
// its start tangent, by Simpson's rule on the Fresnel integrands.
void clothoid(double l, double r, double length, double& x, double& y)
{
    const int n = 4000;
    const double h = l / n;
    x = y = 0.0;
    for (int i = 0; i <= n; ++i)
    {
        const double s = i * h;
        const double w = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        x += w * std::cos(s * s / (2.0 * r * length));
        y += w * std::sin(s * s / (2.0 * r * length));
    }
    x *= h / 3.0;
    y *= h / 3.0;
}

struct PlanT
{
    double n, e;
};

// The design points, independently: the spiral from TS (chainage 100,
// azimuth 30 degrees, R 250, L 40, turning right), then the arc.
PlanT spiralPoint(double l)
{
    const double az = 30.0 * M_PI / 180.0;
    double x = 0.0, y = 0.0;
    clothoid(l, 250.0, 40.0, x, y);
    return {5086.6025 + x * std::cos(az) - y * std::sin(az) - IPFIELD_SHIFT_N,
            1050.0 + x * std::sin(az) + y * std::cos(az) - IPFIELD_SHIFT_E};
}

PlanT arcPoint(double s, double offset)
{
    const double r = 250.0;
    const PlanT sc = spiralPoint(40.0);
    const double a1 = 30.0 * M_PI / 180.0 + 40.0 / (2.0 * r);
    const double cn = sc.n - r * std::sin(a1), ce = sc.e + r * std::cos(a1);
    const double a = a1 + s / r;
    return {cn + (r - offset) * std::sin(a), ce - (r - offset) * std::cos(a)};
}

// A point of the first straight at the chainage and offset (right).
PlanT straightPoint(double c, double offset)
{
    const double az = 30.0 * M_PI / 180.0;
    const double along = c - 50.0;
    return {along * std::cos(az) - offset * std::sin(az), along * std::sin(az) + offset * std::cos(az)};
}

// The packed id read by its own base-62 code: chainage, sign, offset, in
// millimetres.
bool unpack(const std::string& id, double& chainage, double& offset)
{
    const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::size_t sign = id.find_first_of("+-");
    if (sign == std::string::npos)
        return false;
    auto value = [&](const std::string& text) {
        double v = 0.0;
        for (char c : text)
            v = v * 62.0 + static_cast<double>(digits.find(c));
        return v;
    };
    chainage = value(id.substr(0, sign)) / 1000.0;
    offset = value(id.substr(sign + 1)) / 1000.0 * (id[sign] == '-' ? -1.0 : 1.0);
    return true;
}

class IpRoadFieldRun : public starterframes::StarterRunC
{
protected:
    void storeRoad()
    {
        struct PointT
        {
            const char* name;
            const char* kind;
            double e, n;
            const char* radius;
            const char* number;
        };
        const PointT points[] = {
            {"0.000", "0", 1000.0, 5000.0, "99999999.999", "1"},
            {"100.000", "2", 1050.0, 5086.6025, "99999999.999", "2"},
            {"140.000", "1", 1070.9105, 5120.6883, "250.000", "2"},
            {"200.000", "2", 1110.5404, 5165.5461, "250.000", "2"},
            {"240.000", "0", 1141.7882, 5190.4994, "99999999.999", "2"},
            {"320.000", "2", 1205.6104, 5238.7356, "-99999999.999", "3"},
            {"350.000", "1", 1229.0782, 5257.4122, "-200.000", "3"},
            {"400.000", "2", 1262.0963, 5294.7860, "-200.000", "3"},
            {"430.000", "0", 1277.7371, 5320.3773, "99999999.999", "3"},
            {"490.000", "3", 1307.7371, 5372.3389, "99999999.999", "4"},
        };
        std::vector<std::string> arguments = {"principal", root.root()};
        for (const PointT& p : points)
        {
            char e[32], n[32];
            std::snprintf(e, sizeof e, "%.4f", p.e - IPFIELD_SHIFT_E);
            std::snprintf(n, sizeof n, "%.4f", p.n - IPFIELD_SHIFT_N);
            arguments.insert(arguments.end(), {p.name, p.kind, e, n, p.radius, p.number});
        }
        jobTool(arguments);
    }
    static std::string toSetup()
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) +
               key("enter", IPFIELD_SETUP);
    }
    static std::string enter(const std::string& value, int dialog)
    {
        std::string out;
        for (char c : value)
            out += c == '-' ? key("minus", dialog) : c == '.' ? key("point", dialog) : type(std::string(1, c), dialog);
        return out + key("enter", dialog);
    }
    // A record: the saved box, then the dialog again.
    static std::string record(const char* softkey, int dialog)
    {
        return std::string("key ") + softkey + "\nwaitdialog " + std::to_string(IPFIELD_SAVED) + "\nwaitdialog " +
               std::to_string(dialog) + "\n";
    }
    static std::string target(const char* id, const PlanT& p, double h)
    {
        char line[160];
        std::snprintf(line, sizeof line, "target %s %.4f %.4f %.4f 1 0\n", id, p.e, p.n, h);
        return line;
    }
};

TEST_F(IpRoadFieldRun, StakedAndSurveyedPointsAreRecordedUnderTheirPackedIds)
{
    storeRoad();
    const PlanT p1 = spiralPoint(20.0);  // chainage 120, on the axis
    const PlanT p2 = arcPoint(30.0, 3.0); // chainage 170, 3 m right
    const PlanT c1 = straightPoint(50.0, 5.0);
    const PlanT c2 = straightPoint(51.0, -4.0);
    writeScene("station 0 0 0 0\norientation 0\ntelescope 0 90\n" + target("P1", p1, 0.8) + target("P2", p2, 1.1) +
               target("C1", c1, -0.35) + target("C2", c2, 0.4));

    std::string script = toSetup() + key("f4", IPFIELD_MAIN) + key("f2", IPFIELD_LAYOUT) + key("f1", IPFIELD_STAKE);
    script += enter("120", IPFIELD_STAKE) + "aim P1\n" + shot("31169-aimed.png");
    script += key("f1", IPFIELD_STAKE) + shot("31169-measured.png") + record("f2", IPFIELD_STAKE);
    script += shot("31169-stepped.png");
    // The offset (the field after the chainage), then the chainage again.
    script += enter("3", IPFIELD_STAKE) + key("up", IPFIELD_STAKE) + key("up", IPFIELD_STAKE);
    script += enter("170", IPFIELD_STAKE) + "aim P2\n" + key("f1", IPFIELD_STAKE) + shot("31169-second.png");
    script += record("f2", IPFIELD_STAKE);
    // The design point (second level of the bar), then the fixed point.
    script += key("f4", IPFIELD_STAKE) + key("f3", IPFIELD_DESIGN) + shot("31352.png") + key("f4", IPFIELD_STAKE);
    script += key("f4", IPFIELD_STAKE) + key("f4", IPFIELD_STAKE) + key("f1", IPFIELD_STAKE) +
              record("f3", IPFIELD_STAKE);
    // The cross sections: square to the road at the station, both prisms.
    script += key("esc", IPFIELD_LAYOUT) + key("f2", IPFIELD_SURVEY) + "aim C1\n" + shot("31149-aimed.png");
    script += key("f1", IPFIELD_SURVEY) + shot("31149-measured.png") + record("f2", IPFIELD_SURVEY);
    script += "aim C2\n" + key("f1", IPFIELD_SURVEY) + shot("31149-second.png") + record("f2", IPFIELD_SURVEY);
    // The recorded points: both stake results, the last deleted; the
    // cross-section points.
    script += key("esc", IPFIELD_LAYOUT) + key("esc", IPFIELD_MAIN) + key("f4", IPFIELD_POINTS) +
              key("f1", IPFIELD_RESULTS) + shot("31330.png");
    script += key("f1", IPFIELD_DELETE) + key("f1", IPFIELD_RESULTS) + shot("31330-after.png");
    script += key("esc", IPFIELD_POINTS) + key("f2", IPFIELD_SECTIONS) + shot("31342.png") + "quit\n";
    const std::string out = run(script);

    expectGolden("31169-measured.png", "w176_iproad_run_31169_measured");
    expectGolden("31169-second.png", "w176_iproad_run_31169_second");
    expectGolden("31352.png", "w176_iproad_run_31352");
    expectGolden("31149-aimed.png", "w176_iproad_run_31149_aimed");
    expectGolden("31149-second.png", "w176_iproad_run_31149_second");
    expectGolden("31330.png", "w176_iproad_run_31330");
    expectGolden("31342.png", "w176_iproad_run_31342");
    EXPECT_FALSE(same("31169-stepped.png", "31169-measured.png"));
    EXPECT_FALSE(same("31330-after.png", "31330.png"));
    expectSoundJob();

    // The stake results left: the first (120, 0) on P1; the second was
    // deleted. The cross-section points: both prisms at section 50.
    const std::string db = jobFileWith(104);
    ASSERT_FALSE(db.empty()) << "no job with cross-section points\n" << out;
    std::vector<std::vector<std::string>> stakes, sections;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (!r.empty() && r[0] == "103")
            stakes.push_back(r);
        if (!r.empty() && r[0] == "104")
            sections.push_back(r);
    }
    ASSERT_EQ(stakes.size(), 1u) << out;
    ASSERT_EQ(stakes[0].size(), 6u);
    double c = 0.0, o = 0.0;
    ASSERT_TRUE(unpack(stakes[0][1], c, o)) << stakes[0][1];
    EXPECT_EQ(c, 120.0);
    EXPECT_EQ(o, 0.0);
    // Easting, northing, height of the prism: the EDM's millimetre.
    EXPECT_NEAR(std::stod(stakes[0][2]), p1.e, 2e-3);
    EXPECT_NEAR(std::stod(stakes[0][3]), p1.n, 2e-3);
    EXPECT_NEAR(std::stod(stakes[0][4]), 0.8, 2e-3);
    EXPECT_EQ(stakes[0][5], "Spiral");
    ASSERT_EQ(sections.size(), 2u);
    const double offsets[] = {5.0, -4.0};
    const double heights[] = {-0.35, 0.4};
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(sections[i].size(), 4u);
        ASSERT_TRUE(unpack(sections[i][1], c, o)) << sections[i][1];
        EXPECT_NEAR(c, 50.0, 1e-3);
        EXPECT_NEAR(o, offsets[i], 2e-3);
        EXPECT_NEAR(std::stod(sections[i][2]), heights[i], 2e-3);
        EXPECT_EQ(sections[i][3], "Straight");
    }
    // The fixed point: named by the stake chainage after the second
    // record (170 on by 20: 180), the label as code, P2's coordinates.
    const std::string fixedDb = jobFileWith(18);
    ASSERT_FALSE(fixedDb.empty());
    int fixed = 0;
    for (const auto& r : starterframes::decodedRecords(fixedDb, file("decode.py")))
    {
        if (r.empty() || r[0] != "18")
            continue;
        ++fixed;
        ASSERT_GE(r.size(), 7u);
        EXPECT_EQ(r[1], "180.000");
        EXPECT_NEAR(std::stod(r[3]), p2.e, 2e-3);
        EXPECT_NEAR(std::stod(r[4]), p2.n, 2e-3);
        EXPECT_NEAR(std::stod(r[5]), 1.1, 2e-3);
        EXPECT_EQ(r[6], "Curve");
    }
    EXPECT_EQ(fixed, 1);
}

// A new instrument has measured nothing: its target (81 to 83) has no
// value, so before the first distance the stake-out and the cross-section
// survey take the station, set off the road's origin (chainage 40, 2 m
// right, height 1). The stake-out of chainage 50 on the axis (the
// coordinate origin) then shows the design point seen from the station:
// along 9.660 and across 3.268 (the station 10 m back and 2 m right of
// it), not 0 and 0 (the target at the origin). The cross-section survey's
// first point shows its height less the station's (-0.35 - 1 = -1.350),
// not its full height (-0.350).
TEST_F(IpRoadFieldRun, AFreshInstrumentStakesOutAndSurveysFromItsStation)
{
    storeRoad();
    const PlanT station = straightPoint(40.0, 2.0);
    char value[32];
    std::map<int, std::string> values;
    std::snprintf(value, sizeof value, "%.4f", station.e);
    values[84] = value;
    std::snprintf(value, sizeof value, "%.4f", station.n);
    values[85] = value;
    values[86] = "1";
    setPoolDefaults(values, {});
    const PlanT c1 = straightPoint(41.0, 5.0);
    char line[160];
    std::snprintf(line, sizeof line, "station %.4f %.4f 1 0\norientation 0\ntelescope 0 90\n", station.e, station.n);
    writeScene(line + target("C1", c1, -0.35));

    std::string script = toSetup() + key("f4", IPFIELD_MAIN) + key("f2", IPFIELD_LAYOUT) + key("f1", IPFIELD_STAKE);
    script += enter("50", IPFIELD_STAKE) + shot("31169-fresh.png");
    script += key("esc", IPFIELD_LAYOUT) + key("f2", IPFIELD_SURVEY) + "aim C1\n" + key("f1", IPFIELD_SURVEY) +
              shot("31149-fresh.png") + "quit\n";
    run(script);

    expectGolden("31169-fresh.png", "w187_iproad_run_31169_fresh");
    expectGolden("31149-fresh.png", "w187_iproad_run_31149_fresh");
}
} // namespace
