// The real instrument, headless, through the reference line from its set-up
// to measuring: base point 1 typed and found in the job (a fixed point
// written before the start), base point 2 aimed, measured and recorded by
// the trigger (key 26), the definition with an offset shift of 1 m and its
// height list on "no height" and back, a point P off the line aimed,
// measured and recorded, its stored coordinates, back to the definition.
// The job, read by the independent record reader, holds the given points,
// the measurements, the shift and P's result, whose along and offset match
// what the scene's coordinates give.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int RLMRUN_PROGRAMS = 2500;
constexpr int RLMRUN_SETUP = 2400;
constexpr int RLMRUN_BASE_1 = 5500;
constexpr int RLMRUN_BASE_2 = 5550;
constexpr int RLMRUN_SEARCH_LIST = 8300;
constexpr int RLMRUN_DEFINITION = 5600;
constexpr int RLMRUN_MEASURE = 5630;
constexpr int RLMRUN_COORDINATES = 5800;
constexpr int RLMRUN_TERMINATE = 6320;

struct RlmXyzT
{
    double e, n, h;
};
constexpr RlmXyzT RLMRUN_B1 = {5.0, 10.0, 1.0};
constexpr RlmXyzT RLMRUN_B2 = {15.0, 30.0, 2.0};
constexpr RlmXyzT RLMRUN_P = {14.0, 18.0, 1.5};
constexpr double RLMRUN_OFFSET_SHIFT = 1.0;

class RefLineMeasureRun : public starterframes::StarterRunC
{
protected:
    static std::string target(const char* id, const RlmXyzT& p)
    {
        char line[160];
        std::snprintf(line, sizeof line, "target %s %.4f %.4f %.4f 1 0\n", id, p.e, p.n, p.h);
        return line;
    }
};

TEST_F(RefLineMeasureRun, TheLineFromItsBasePointsToAPointMeasuredAgainstIt)
{
    jobTool({"write", root.root(), "7", "5", "10", "1"});
    // The trigger (F9) is key 26: measure and record.
    setDefaultStatus({{205, 1}});
    writeScene("station 0 0 0 0\norientation 0\ntelescope 0 90\n" + target("B1", RLMRUN_B1) +
               target("B2", RLMRUN_B2) + target("P", RLMRUN_P));
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", RLMRUN_PROGRAMS) +
                         key("?", RLMRUN_PROGRAMS) + key("down", RLMRUN_PROGRAMS) + key("enter", RLMRUN_SETUP) +
                         key("f4", RLMRUN_BASE_1);
    // Base point 1: the id typed, searched (second level) and taken.
    script += type("7", RLMRUN_BASE_1) + key("enter", RLMRUN_BASE_1) + shot("5500.png");
    script += key("f4", RLMRUN_BASE_1) + key("f1", RLMRUN_SEARCH_LIST) + key("enter", RLMRUN_BASE_2);
    // Base point 2: aimed, then measured and recorded by key 26.
    script += "aim B2\n" + shot("5550.png") + key("f9", RLMRUN_DEFINITION);
    script += shot("5600.png");
    script += type("1", RLMRUN_DEFINITION) + key("enter", RLMRUN_DEFINITION) + shot("5600-shifted.png");
    // The height list on "no height" (mode 3: the height shift empty), then
    // back to base point 1's height, which P's height difference uses.
    script += key("down", RLMRUN_DEFINITION) + key("down", RLMRUN_DEFINITION) + key("left", RLMRUN_DEFINITION) +
              shot("5600-no-height.png") + key("right", RLMRUN_DEFINITION);
    script += key("f1", RLMRUN_MEASURE) + "aim P\n" + key("f1", RLMRUN_MEASURE) + shot("5630.png");
    // Its plan page, then back to the values (the page key turns round).
    script += key("?", RLMRUN_MEASURE) + shot("5630-plan.png") + key("?", RLMRUN_MEASURE);
    script += key("f2", RLMRUN_MEASURE) + key("f4", RLMRUN_MEASURE) + key("f4", RLMRUN_MEASURE) +
              key("f2", RLMRUN_COORDINATES) + shot("5800.png") + key("esc", RLMRUN_MEASURE);
    // The bar still on its third level: the first, then the second.
    script += key("f4", RLMRUN_MEASURE) + key("f4", RLMRUN_MEASURE) + key("f1", RLMRUN_DEFINITION) + "key esc\nwaitdialog " + std::to_string(RLMRUN_TERMINATE) + "\nquit\n";
    const std::string out = run(script);
    expectGolden("5500.png", "w164_refline_5500");
    expectGolden("5550.png", "w164_refline_5550");
    expectGolden("5600.png", "w164_refline_5600");
    expectGolden("5600-no-height.png", "w164_refline_5600_no_height");
    expectGolden("5630.png", "w164_refline_5630");
    expectGolden("5630-plan.png", "w164_refline_5630_plan");
    expectGolden("5800.png", "w164_refline_5800");
    expectSoundJob();

    const std::string db = jobFileWith(35);
    ASSERT_FALSE(db.empty()) << "no job with a line result\n" << out;
    std::vector<std::vector<std::string>> given, shifts, results;
    int measurements = 0;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.empty())
            continue;
        if (r[0] == "23")
            given.push_back(r);
        else if (r[0] == "24")
            shifts.push_back(r);
        else if (r[0] == "35")
            results.push_back(r);
        else if (r[0] == "10")
            ++measurements;
    }
    auto joined = [](const std::vector<std::string>& r) {
        std::string s;
        for (const std::string& t : r)
            s += t + " ";
        return s;
    };
    ASSERT_EQ(given.size(), 2u) << out;
    ASSERT_EQ(shifts.size(), 1u);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_GE(measurements, 2);
    // P against the line from B1 to B2 moved 1 m to the right, by the
    // independent script (shapely's projection and a cross product).
    char args[256];
    std::snprintf(args, sizeof args, " %.4f %.4f %.4f %.4f %.4f %.4f %.4f", RLMRUN_B1.e, RLMRUN_B1.n, RLMRUN_B2.e,
                  RLMRUN_B2.n, RLMRUN_P.e, RLMRUN_P.n, RLMRUN_OFFSET_SHIFT);
    std::istringstream expected(starterframes::commandOutput(
        "/usr/bin/python3 -B '" ORLA_SOURCE_DIR "/tests/integration/python/refline_point.py'" + std::string(args)));
    double along = 0.0, offset = 0.0;
    ASSERT_TRUE(expected >> along >> offset);
    // Type, time stamp, program 115, sub-id 3, then the record's own fields.
    const std::vector<std::string>& r = results[0];
    ASSERT_EQ(r.size(), 11u) << joined(r);
    EXPECT_EQ(r[2], "115");
    EXPECT_EQ(r[3], "3");
    EXPECT_EQ(r[4], "9") << "P's id, after base points 7 and 8";
    EXPECT_NEAR(std::stod(r[6]), along, 1e-3) << joined(r);
    EXPECT_NEAR(std::stod(r[7]), offset, 1e-3) << joined(r);
    EXPECT_NEAR(std::stod(r[8]), RLMRUN_P.h - RLMRUN_B1.h, 1e-3) << joined(r);
    EXPECT_EQ(r[9], "1.7976931348623157e+308");
    EXPECT_EQ(r[10], "1.7976931348623157e+308");
    // The shift: rotation, along, offset 1, height shift.
    EXPECT_EQ(joined(std::vector<std::string>(shifts[0].begin() + 2, shifts[0].end())), "115 3 0.0 0.0 1.0 0.0 ");
    // The given points: B1 as written, B2 as measured (the EDM's mm).
    EXPECT_EQ(joined(std::vector<std::string>(given[0].begin() + 2, given[0].end())), "115 3 7 5.0 10.0 1.0 ");
    ASSERT_EQ(given[1].size(), 8u);
    EXPECT_EQ(given[1][4], "8");
    EXPECT_NEAR(std::stod(given[1][5]), RLMRUN_B2.e, 2e-3);
    EXPECT_NEAR(std::stod(given[1][6]), RLMRUN_B2.n, 2e-3);
    EXPECT_NEAR(std::stod(given[1][7]), RLMRUN_B2.h, 2e-3);
}
} // namespace
