// The real instrument, headless, staking out along a reference line: base
// points B1 and B2 (30 apart) aimed and measured with the trigger (key 26),
// then from the definition the line in segments of 10 (point 2, at 20), the
// grid from along 10 in steps of 5 and 2 (the node along 15, offset 2) and
// the point along 12, offset -3, each aimed at its prism and measured and
// recorded. The job, read by the independent record reader, holds for each
// staked point its target or definition record, the measurement and the
// result with nothing left to go; the targets agree with an independent
// computation from the stored base points and with the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int RLSRUN_PROGRAMS = 2500;
constexpr int RLSRUN_SETUP = 2400;
constexpr int RLSRUN_BASE_1 = 5500;
constexpr int RLSRUN_BASE_2 = 5550;
constexpr int RLSRUN_DEFINITION = 5600;
constexpr int RLSRUN_POINT_DEF = 5660;
constexpr int RLSRUN_POINT_STAKE = 5690;
constexpr int RLSRUN_GRID_DEF = 13000;
constexpr int RLSRUN_GRID_STAKE = 13007;
constexpr int RLSRUN_SEGMENT_DEF = 13027;
constexpr int RLSRUN_SEGMENT_STAKE = 13036;
constexpr int RLSRUN_TERMINATE = 6320;
// The EDM's resolution, and what a millimetre of the scene allows.
constexpr double RLSRUN_RESOLUTION = 2e-3;

struct RlsXyzT
{
    double e, n, h;
};
// B1 to B2: 30 m, direction (0.6, 0.8); right of it (0.8, -0.6).
constexpr RlsXyzT RLSRUN_B1 = {5.0, 10.0, 1.0};
constexpr RlsXyzT RLSRUN_B2 = {23.0, 34.0, 2.0};
// The prisms on the three targets (line height: base point 1's).
constexpr RlsXyzT RLSRUN_SEGMENT_2 = {17.0, 26.0, 1.0};
constexpr RlsXyzT RLSRUN_NODE = {15.6, 20.8, 1.0};
constexpr RlsXyzT RLSRUN_POINT = {9.8, 21.4, 1.0};

std::string rlsRunTarget(const char* id, const RlsXyzT& p)
{
    char line[160];
    std::snprintf(line, sizeof line, "target %s %.4f %.4f %.4f 1 0\n", id, p.e, p.n, p.h);
    return line;
}

std::string rlsRunJoined(const std::vector<std::string>& r)
{
    std::string s;
    for (const std::string& t : r)
        s += t + " ";
    return s;
}

class RefLineStakeoutRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        // The trigger key is key 26 (measure and record); reflector 0.
        setPoolDefaults({{87, "0"}}, {{205, 1}});
        writeScene("station 0 0 0 0\norientation 0\ntelescope 0 90\n" + rlsRunTarget("B1", RLSRUN_B1) +
                   rlsRunTarget("B2", RLSRUN_B2) + rlsRunTarget("S2", RLSRUN_SEGMENT_2) +
                   rlsRunTarget("G", RLSRUN_NODE) + rlsRunTarget("P", RLSRUN_POINT));
    }
    static std::string digits(const std::string& text, int dialog)
    {
        std::string out;
        for (char c : text)
            out += std::string("key ") +
                   (c == '.' ? std::string("point") : c == '-' ? std::string("minus") : std::string(1, c)) + "\n";
        return out + "waitdialog " + std::to_string(dialog) + "\n";
    }
    static std::string aim(const char* id) { return std::string("aim ") + id + "\n"; }
};

TEST_F(RefLineStakeoutRun, SegmentGridAndPointStakedAlongTheLine)
{
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", RLSRUN_PROGRAMS) +
                         key("?", RLSRUN_PROGRAMS) + key("down", RLSRUN_PROGRAMS) + key("enter", RLSRUN_SETUP) +
                         key("f4", RLSRUN_BASE_1);
    // The base points measured with the trigger.
    script += aim("B1") + key("f9", RLSRUN_BASE_2) + aim("B2") + key("f9", RLSRUN_DEFINITION);
    // Segments of 10: point 2 staked.
    script += key("f4", RLSRUN_DEFINITION) + key("f3", RLSRUN_SEGMENT_DEF);
    script += digits("10", RLSRUN_SEGMENT_DEF) + key("enter", RLSRUN_SEGMENT_DEF) + shot("13027.png");
    script += key("f2", RLSRUN_SEGMENT_STAKE) + key("right", RLSRUN_SEGMENT_STAKE) + shot("13036-before.png");
    script += aim("S2") + key("f9", RLSRUN_SEGMENT_STAKE) + shot("13036.png");
    script += key("esc", RLSRUN_SEGMENT_DEF) + key("esc", RLSRUN_DEFINITION);
    // The grid from along 10, steps 5 and 2: the node (15, 2).
    script += key("f4", RLSRUN_DEFINITION) + key("f2", RLSRUN_GRID_DEF);
    script += digits("10", RLSRUN_GRID_DEF) + key("enter", RLSRUN_GRID_DEF) + digits("5", RLSRUN_GRID_DEF) +
              key("enter", RLSRUN_GRID_DEF) + digits("2", RLSRUN_GRID_DEF) + key("enter", RLSRUN_GRID_DEF) +
              shot("13000.png");
    script += key("f2", RLSRUN_GRID_STAKE) + key("right", RLSRUN_GRID_STAKE) + key("down", RLSRUN_GRID_STAKE) +
              key("right", RLSRUN_GRID_STAKE);
    script += aim("G") + key("f9", RLSRUN_GRID_STAKE) + shot("13007.png");
    script += key("esc", RLSRUN_GRID_DEF) + key("esc", RLSRUN_DEFINITION);
    // The point along 12, offset -3.
    script += key("f2", RLSRUN_POINT_DEF) + key("down", RLSRUN_POINT_DEF) + digits("12", RLSRUN_POINT_DEF) +
              key("enter", RLSRUN_POINT_DEF) + digits("-3", RLSRUN_POINT_DEF) + key("enter", RLSRUN_POINT_DEF) +
              shot("5660.png");
    script += key("f1", RLSRUN_POINT_STAKE) + aim("P") + shot("5690-before.png");
    script += key("f2", RLSRUN_POINT_STAKE) + shot("5690-measured.png") + key("f1", RLSRUN_POINT_DEF);
    script += key("esc", RLSRUN_DEFINITION) + "key esc\nwaitdialog " + std::to_string(RLSRUN_TERMINATE) + "\nquit\n";
    const std::string out = run(script);
    expectGolden("13027.png", "w165_refline_13027");
    expectGolden("13036-before.png", "w165_refline_13036_before");
    expectGolden("13000.png", "w165_refline_13000");
    expectGolden("13007.png", "w165_refline_13007");
    expectGolden("5660.png", "w165_refline_5660");
    expectGolden("5690-before.png", "w165_refline_5690_before");
    expectGolden("5690-measured.png", "w165_refline_5690_measured");
    expectSoundJob();

    const std::string db = jobFileWith(35);
    ASSERT_FALSE(db.empty()) << "no job with a line result\n" << out;
    std::vector<std::vector<std::string>> given, targets, offsets, results;
    std::vector<std::string> order;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.empty())
            continue;
        if (r[0] == "23")
            given.push_back(r);
        else if (r[0] == "36")
            targets.push_back(r);
        else if (r[0] == "25")
            offsets.push_back(r);
        else if (r[0] == "35")
            results.push_back(r);
        // Without the orientation target's measurement (sub-id 5).
        if (r[0] == "36" || r[0] == "25" || r[0] == "35" || r[0] == "23" || (r[0] == "10" && r.size() > 3 && r[3] != "5"))
            order.push_back(r[0]);
    }
    ASSERT_EQ(given.size(), 2u) << out;
    ASSERT_EQ(targets.size(), 2u) << out;
    ASSERT_EQ(offsets.size(), 1u) << out;
    ASSERT_EQ(results.size(), 3u) << out;
    // Each base point: its measurement, then the given point; each staked
    // point: its target or definition, the measurement, the result.
    std::string sequence;
    for (const std::string& t : order)
        sequence += t + " ";
    EXPECT_EQ(sequence, "10 23 10 23 36 10 35 36 10 35 25 10 35 ");

    // The targets from the stored base points, by the independent script.
    char args[512];
    std::snprintf(args, sizeof args, " %s %s %s %s 20 0 15 2 12 -3", given[0][5].c_str(), given[0][6].c_str(),
                  given[1][5].c_str(), given[1][6].c_str());
    std::istringstream expected(starterframes::commandOutput(
        "/usr/bin/python3 -B '" ORLA_SOURCE_DIR "/tests/integration/python/refline_stakeout.py'" + std::string(args)));
    double want[3][2] = {};
    for (auto& w : want)
        ASSERT_TRUE(expected >> w[0] >> w[1]);

    // Type, time stamp, 115, sub-id 3, label, point number, mode text, E,
    // N, H, grid along, grid offset, chainage, line length, segment length.
    const std::vector<std::string>& s = targets[0];
    // The mode text has a blank: the reader's split makes it two words.
    ASSERT_EQ(s.size(), 16u) << rlsRunJoined(s);
    EXPECT_EQ(rlsRunJoined(std::vector<std::string>(s.begin() + 2, s.begin() + 8)),
              "115 3 00002,000020.000 2 Remainder last ")
        << rlsRunJoined(s);
    const std::vector<std::string>& g = targets[1];
    ASSERT_EQ(g.size(), 15u) << rlsRunJoined(g);
    EXPECT_EQ(rlsRunJoined(std::vector<std::string>(g.begin() + 2, g.begin() + 7)), "115 3 +001500+000200 - - ")
        << rlsRunJoined(g);
    // The fields after the texts count from the end.
    const RlsXyzT scene[2] = {RLSRUN_SEGMENT_2, RLSRUN_NODE};
    const std::vector<std::string>* records[2] = {&s, &g};
    for (int i = 0; i < 2; ++i)
    {
        const std::vector<std::string>& r = *records[i];
        const std::size_t at = r.size() - 8;
        EXPECT_NEAR(std::stod(r[at]), want[i][0], 1e-9) << rlsRunJoined(r);
        EXPECT_NEAR(std::stod(r[at + 1]), want[i][1], 1e-9) << rlsRunJoined(r);
        EXPECT_NEAR(std::stod(r[at]), scene[i].e, 1e-3) << rlsRunJoined(r);
        EXPECT_NEAR(std::stod(r[at + 1]), scene[i].n, 1e-3) << rlsRunJoined(r);
    }
    EXPECT_EQ(s[s.size() - 5], "1.7976931348623157e+308") << rlsRunJoined(s);
    EXPECT_EQ(s[s.size() - 3], "20.0") << rlsRunJoined(s);
    EXPECT_EQ(s[s.size() - 1], "10.0") << rlsRunJoined(s);
    EXPECT_EQ(g[g.size() - 5], "15.0") << rlsRunJoined(g);
    EXPECT_EQ(g[g.size() - 4], "2.0") << rlsRunJoined(g);
    // The point's definition: its id, along 12, offset -3, height 0.
    const std::vector<std::string>& o = offsets[0];
    ASSERT_EQ(o.size(), 8u) << rlsRunJoined(o);
    EXPECT_EQ(rlsRunJoined(std::vector<std::string>(o.begin() + 5, o.end())), "12.0 -3.0 0.0 ");
    // Nothing left to go: along, offset, height and distance.
    for (const auto& r : results)
    {
        ASSERT_EQ(r.size(), 11u) << rlsRunJoined(r);
        EXPECT_EQ(r[2], "115");
        for (int k : {6, 7, 8, 10})
            EXPECT_NEAR(std::stod(r[k]), 0.0, RLSRUN_RESOLUTION) << k << ": " << rlsRunJoined(r);
    }
    EXPECT_EQ(results[2][4], o[4]) << "the result under the definition's id";
}
} // namespace
