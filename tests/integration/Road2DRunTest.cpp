// The real instrument, headless, the scene's prisms on the start and end of
// a clothoid turning left that starts straight (radius 150, A 75, length
// 37.5: the end from the reference script's clothoid) and of an arc.
// Programs -> page 3 -> Road 2D -> set-up (2400) -> element selection
// (16000). The spiral: its start measured and recorded (16020), its end
// (16080), the accepted element (16160), its entries (16380: left,
// starting straight, radius 150, A 75; a negative radius refused first
// with 11375), the start chainage 500 (16170, kept by the locate softkey).
// Back to the selection; the arc: both points measured, a radius too short
// for the chord refused (16150), radius 50 to the right accepted (16170).
// The job is then read independently: sqlite3's integrity check and the
// storage tests' Python reader of the records.
#include <gtest/gtest.h>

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
    // Programs, page 3: COGO, projection, road 2D.
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) +
                         key("?", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) +
                         key("right", PROGRAMS_MENU);
    script += key("enter", SETUP_PANEL) + key("f4", ROAD2DRUN_SELECTION) + shot("16000.png");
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
    script += value("500", ROAD2DRUN_CHAINAGE) + shot("16170.png") +
              key("f2", ROAD2DRUN_CHAINAGE);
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
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) +
                         key("?", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) +
                         key("right", PROGRAMS_MENU);
    script += key("enter", SETUP_PANEL) + key("f4", ROAD2DRUN_SELECTION) + key("f1", ROAD2DRUN_START);
    // The id typed, then More and Search: the list, its first point taken.
    script += type("100", ROAD2DRUN_START) + key("enter", ROAD2DRUN_START) + key("f4", ROAD2DRUN_START) +
              key("f1", ROAD2DRUN_LIST) + key("f1", ROAD2DRUN_END) + shot("16080-found.png");
    script += "aim SE\nwaitsettled\nkey f1\nwaitdialog " + std::to_string(ROAD2DRUN_ACCEPTED) + "\nwaitdialog " +
              std::to_string(ROAD2DRUN_CHAINAGE) + "\n" + shot("16170-straight.png") + key("f2", ROAD2DRUN_CHAINAGE) +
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
} // namespace
