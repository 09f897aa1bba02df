// The real instrument, headless, on a scene with a station and prism
// targets of known coordinates: Programs -> Tie distance confirms the
// set-up, chooses polygonal, measures T1 and T2 (the telescope turned onto
// each) and continues the chain to T3 above the horizon (golden frame of
// the method dialog); a second run opens Programs -> Area, measures four
// targets round the station, records the area and opens the volume dialog.
// The job, read with Python's sqlite3 and the independent record decoder,
// holds the two ties with the scene's distances, height
// difference and azimuth, the measurements of both programs and one area
// result with the shoelace area of the four targets.
#include <gtest/gtest.h>

#include "JobFormatCheck.h"
#include "StarterRunFixture.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10 with 1.5 m instrument height, orientation 0; T1 due
// north, T2 due east, T4 due south, T5 due west, all at the height of the
// tilting axis; T3 at 45 degrees, 30 m away and 5 degrees above the axis.
const double TIEAREARUN_T3_E = 100.0 + 30.0 * std::sin(M_PI / 4.0);
const double TIEAREARUN_T3_N = 200.0 + 30.0 * std::cos(M_PI / 4.0);
const double TIEAREARUN_T3_H = 10.0 + 30.0 * std::tan(5.0 * M_PI / 180.0);

std::string tieAreaRunScene()
{
    std::ostringstream scene;
    scene.precision(12);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "target T1 100 260 10 1 1.5\n"
          << "target T2 140 200 10 1 1.5\n"
          << "target T3 " << TIEAREARUN_T3_E << " " << TIEAREARUN_T3_N << " " << TIEAREARUN_T3_H << " 1 1.5\n"
          << "target T4 100 170 10 1 1.5\n"
          << "target T5 70 200 10 1 1.5\n";
    return scene.str();
}

class TieAreaRun : public starterframes::StarterRunC
{
};

TEST_F(TieAreaRun, TieChainAndAreaAreMeasuredFromTheSceneAndRecorded)
{
    writeScene(tieAreaRunScene());

    // Tie distance: Programs, page 2, its first program. Its dialogs: the
    // method (4600), polygonal (4610), measuring (4640), the box a record
    // closes by itself (4770), the result (4730), the end question (6320).
    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("enter", SETUP_PANEL);
    script += key("f4", 4600) + shot("tie-method.png");                  // the set-up confirmed
    script += key("f1", 4610) + key("f1", 4640);                         // polygonal; ALL at T1
    script += turn("l", 18) + key("f1", 4770) + "waitdialog 4730\n";     // ALL at T2
    script += key("f2", 4640);                                           // continue the chain
    script += turn("j", 9) + turn("i", 1) + key("f1", 4770) + "waitdialog 4730\n" + shot("tie-result.png"); // T3
    script += key("esc", 6320) + key("f1", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);
    // The method dialog as the starter shows it; the values of the measured
    // frames carry the simulated noise and are checked in the job below.
    expectGolden("tie-method.png", "w52_tie_run_method");

    // Area: Programs, page 2, its sixth program; four targets clockwise.
    starterframes::forgetAbnormalShutdown(root.root());
    // Its dialogs: the points (4900), the box a record closes by itself
    // (4975), the results (4940), the volume (4960).
    constexpr int AREA = 4900;
    std::string area = std::string(starterframes::PASS_LEVEL);
    area += key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) +
            key("right", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
    area += key("enter", SETUP_PANEL) + key("f4", AREA);
    area += key("f1", AREA); // the start pose aims at T1
    area += turn("l", 18) + key("f1", AREA);                             // T2
    area += turn("l", 18) + key("f1", AREA);                             // T4
    area += turn("l", 18) + key("f1", AREA) + shot("area-points.png");   // T5
    area += key("f4", AREA) + key("f1", 4975) + "waitdialog 4940\n" + shot("area-results.png"); // record the area
    area += key("f1", AREA) + key("f4", AREA) + key("f3", 4960) + shot("area-volume.png");
    area += "quit\n";
    run(area);

    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "no job with measurements";
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    const std::vector<std::vector<std::string>> records = starterframes::decodedRecords(db, file("decode.py"));
    std::vector<std::vector<std::string>> ties;
    std::vector<std::vector<std::string>> areas;
    int tieMeasurements = 0;
    int areaMeasurements = 0;
    for (const auto& r : records)
    {
        ASSERT_GE(r.size(), 4u);
        if (r[0] == "21")
            ties.push_back(r);
        else if (r[0] == "16")
            areas.push_back(r);
        else if (r[0] == "10" && r[3] == "0")
        {
            tieMeasurements += r[2] == "108" ? 1 : 0;
            areaMeasurements += r[2] == "104" ? 1 : 0;
        }
    }
    EXPECT_EQ(tieMeasurements, 3);
    EXPECT_EQ(areaMeasurements, 4);
    // Fields: type, time, application, sub-id, from, to, SD, HD, dH, azimuth.
    struct TieT
    {
        double dE, dN, dH;
    };
    const TieT expected[] = {{40.0, -60.0, 0.0}, {TIEAREARUN_T3_E - 140.0, TIEAREARUN_T3_N - 200.0, TIEAREARUN_T3_H - 10.0}};
    ASSERT_EQ(ties.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        ASSERT_EQ(ties[i].size(), 10u);
        EXPECT_EQ(ties[i][2], "108");
        const TieT& t = expected[i];
        const double hd = std::hypot(t.dE, t.dN);
        // Within the EDM's resolution and the simulated angle noise.
        EXPECT_NEAR(std::stod(ties[i][7]), hd, 0.005) << i;
        EXPECT_NEAR(std::stod(ties[i][6]), std::hypot(hd, t.dH), 0.005) << i;
        EXPECT_NEAR(std::stod(ties[i][8]), t.dH, 0.005) << i;
        EXPECT_NEAR(std::stod(ties[i][9]), std::fmod(std::atan2(t.dE, t.dN) + 2.0 * M_PI, 2.0 * M_PI), 2e-4) << i;
    }
    EXPECT_EQ(ties[1][4], ties[0][5]); // the chain: the end point starts the next tie
    // Fields: type, time, application, sub-id, count, area, perimeter, ...
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_GE(areas[0].size(), 7u);
    EXPECT_EQ(areas[0][4], "4");
    // Shoelace of (100,260), (140,200), (100,170), (70,200): diagonals 90 and 70.
    EXPECT_NEAR(std::stod(areas[0][5]), 3150.0, 0.5);
    // Every record formats for an export; the ties and the area with their
    // own values.
    const std::string formatted = jobTool({"format", root.root()});
    jobformat::expectFormattedJob(formatted, jobTool({"orientation", root.root()}));
    EXPECT_EQ(jobformat::expectFormattedResults(formatted, jobTool({"results", root.root()})), 3);
}
} // namespace
