// The real instrument, headless, staking out the reference arc: a circle
// of radius 20 about C (20, 30) starting at S north of it (method 3, C and
// S measured), prisms on the first two END positions of a series by arc
// length 10 m and on the centre. The result, the stake-out menu, the series
// (10 typed, OK), position 1 measured and recorded with 11992, right to
// position 2, recorded with 11991 (back to the series with its values),
// the centre staked, measured and recorded. The job, read by the
// independent record reader, holds each position's definition record
// ("END", 10, its arc length and offset), its measurement and its result
// with nothing left to go, then the centre's target and result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int RASRUN_PROGRAMS = 2500;
constexpr int RASRUN_SETUP = 2400;
constexpr int RASRUN_METHODS = 11600;
constexpr int RASRUN_CENTRE = 11620;
constexpr int RASRUN_START = 11670;
constexpr int RASRUN_RESULT = 11780;
constexpr int RASRUN_MENU = 11900;
constexpr int RASRUN_SERIES = 11925;
constexpr int RASRUN_STAKE = 11975;
constexpr int RASRUN_STORED = 5740;

constexpr double RASRUN_CE = 20.0;
constexpr double RASRUN_CN = 30.0;
constexpr double RASRUN_H = 1.0;
constexpr double RASRUN_R = 20.0;

using RecordT = std::vector<std::string>;

class RefArcStakeRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        jobTool({"write", root.root(), "7", "5", "10", "1"});
        std::string scene = "station 0 0 0 0\norientation 0\ntelescope 0 90\n";
        scene += target("C", RASRUN_CE, RASRUN_CN);
        scene += target("S", RASRUN_CE, RASRUN_CN + RASRUN_R);
        // The positions at arc lengths 10 and 20: half a radian and one.
        for (int k = 1; k <= 2; ++k)
            scene += target(k == 1 ? "P1" : "P2", RASRUN_CE + RASRUN_R * std::sin(0.5 * k),
                            RASRUN_CN + RASRUN_R * std::cos(0.5 * k));
        writeScene(scene);
        // Reflector height 0: the prisms' heights are the targets'.
        setPoolDefaults({{84, "0"}, {85, "0"}, {86, "0"}, {87, "0"}}, {{205, 1}});
    }
    static std::string target(const char* id, double e, double n)
    {
        char line[160];
        std::snprintf(line, sizeof line, "target %s %.6f %.6f %.4f 1 0\n", id, e, n, RASRUN_H);
        return line;
    }
    static std::string joined(const RecordT& r)
    {
        std::string s;
        for (const std::string& t : r)
            s += t + " ";
        return s;
    }
    // Measured and recorded (key f9), the box, the stake-out again.
    static std::string recordHere(const std::string& key9)
    {
        return "key " + key9 + "\nwaitdialog " + std::to_string(RASRUN_STORED) + "\n";
    }
};

TEST_F(RefArcStakeRun, TwoPositionsOfASeriesAndTheCentre)
{
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", RASRUN_PROGRAMS) +
                         key("?", RASRUN_PROGRAMS) + key("down", RASRUN_PROGRAMS) + key("right", RASRUN_PROGRAMS) +
                         key("enter", RASRUN_SETUP) + key("f4", RASRUN_METHODS);
    // Method 3: the centre and the start point measured with key 26.
    script += key("f2", RASRUN_CENTRE) + "aim C\n" + key("f9", RASRUN_START) + "aim S\n" + key("f9", RASRUN_RESULT);
    // The result's stake-out, the menu's arc-length series.
    script += key("f3", RASRUN_MENU) + key("f2", RASRUN_SERIES);
    // The increment typed (the third field), accepted, OK.
    script += key("down", RASRUN_SERIES) + key("down", RASRUN_SERIES) + type("10", RASRUN_SERIES) +
              key("enter", RASRUN_SERIES) + shot("11925.png") + key("f3", RASRUN_STAKE);
    // Position 1 measured and recorded (11992), the dialog stays.
    script += "aim P1\n" + recordHere("f1") + "waitdialog " + std::to_string(RASRUN_STAKE) + "\n";
    // Right on the position list: position 2, recorded by 11991: back to
    // the series with its values.
    script += key("down", RASRUN_STAKE) + key("right", RASRUN_STAKE) + "aim P2\n" + key("f2", RASRUN_STAKE) +
              recordHere("f3") + "waitdialog " + std::to_string(RASRUN_SERIES) + "\n" + shot("11925-again.png");
    // The centre (second level), measured and recorded.
    script += key("f4", RASRUN_SERIES) + key("f2", RASRUN_STAKE) + "aim C\n" + recordHere("f1") + "waitdialog " +
              std::to_string(RASRUN_STAKE) + "\nquit\n";
    const std::string out = run(script);
    expectGolden("11925.png", "w167_refarc_run_11925");
    expectGolden("11925-again.png", "w167_refarc_run_11925_again");
    expectSoundJob();

    const std::string db = jobFileWith(30);
    ASSERT_FALSE(db.empty()) << "no job with an arc stake-out\n" << out;
    std::vector<RecordT> definitions, results, centres, centreResults;
    std::vector<std::string> order;
    for (const RecordT& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.empty())
            continue;
        order.push_back(r[0]);
        if (r[0] == "30")
            definitions.push_back(r);
        else if (r[0] == "35")
            results.push_back(r);
        else if (r[0] == "33")
            centres.push_back(r);
        else if (r[0] == "34")
            centreResults.push_back(r);
    }
    ASSERT_EQ(definitions.size(), 2u) << out;
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(centres.size(), 1u);
    ASSERT_EQ(centreResults.size(), 1u);
    // Each position: definition, measurement, result, in that order.
    std::string sequence;
    for (const std::string& t : order)
        if (t == "30" || t == "10" || t == "35" || t == "33" || t == "34")
            sequence += t + " ";
    EXPECT_NE(sequence.find("30 10 35 30 10 35 33 10 34"), std::string::npos) << sequence;
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        // Type, time stamp, program 115, sub-id 4, id, keyword, increment,
        // arc length, offset.
        const RecordT& d = definitions[k];
        ASSERT_EQ(d.size(), 9u) << joined(d);
        EXPECT_EQ(d[2], "115");
        EXPECT_EQ(d[3], "4");
        EXPECT_EQ(d[5], "END");
        EXPECT_EQ(std::stod(d[6]), 10.0);
        EXPECT_NEAR(std::stod(d[7]), 10.0 * (k + 1), 1e-9) << joined(d);
        EXPECT_EQ(std::stod(d[8]), 0.0);
        // The result: reflector, arc length, radial offset, height, turn and
        // distance to go; the EDM's millimetre.
        const RecordT& r = results[k];
        ASSERT_EQ(r.size(), 11u) << joined(r);
        EXPECT_EQ(r[4], d[4]) << "under the id measured";
        EXPECT_NEAR(std::stod(r[6]), 0.0, 2e-3) << joined(r);
        EXPECT_NEAR(std::stod(r[7]), 0.0, 2e-3) << joined(r);
        EXPECT_NEAR(std::stod(r[10]), 0.0, 2e-3) << joined(r);
    }
    // The centre's target (its measured coordinates) and what was left.
    const RecordT& c = centres[0];
    ASSERT_EQ(c.size(), 8u) << joined(c);
    EXPECT_NEAR(std::stod(c[5]), RASRUN_CE, 1e-3) << joined(c);
    EXPECT_NEAR(std::stod(c[6]), RASRUN_CN, 1e-3) << joined(c);
    const RecordT& cr = centreResults[0];
    ASSERT_EQ(cr.size(), 7u) << joined(cr);
    for (int i = 4; i < 7; ++i)
        EXPECT_NEAR(std::stod(cr[i]), 0.0, 1e-3) << joined(cr);
}
} // namespace
