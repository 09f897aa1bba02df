// The real instrument, headless, on a site: Programs, page 2, the
// construction program's place; a new site, the base line's start point S
// and end point E measured where the script aims the telescope (the
// trigger as key 26; face II first: its box, gone at face I), the station
// computed in the line system; L1 laid out by its along and offset and
// recorded, L2 checked as built, the line shifted; the program left, which
// puts the instrument back. The job's records read with sqlite3 and an
// independent numpy computation from the scene give the station in the
// line system, L1's and L2's along, offset and height; after a given base
// line the pool files give the station and the kept base line in the given
// system, and L2 measured afterwards reads its grid azimuth.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int CNSRUN_PROGRAMS = 2500;
constexpr int CNSRUN_START = 9500;
constexpr int CNSRUN_START_POINT = 9520;
constexpr int CNSRUN_END_POINT = 9540;
constexpr int CNSRUN_LAYOUT = 9620;
constexpr int CNSRUN_AS_BUILT = 9640;
constexpr int CNSRUN_SHIFT = 9660;
constexpr int CNSRUN_QUIT = 9700;
constexpr int CNSRUN_QUICK_SURVEY = 2700;

struct CnsRunLineT
{
    const char* id;
    double along, offset, height;
};

// The base line S to E in the scene, the layout points by along, offset
// and height against S.
constexpr double CNSRUN_S[3] = {110.0, 230.0, 9.5};
constexpr double CNSRUN_E[3] = {140.0, 262.0, 10.2};
const CnsRunLineT CNSRUN_LINE_POINTS[] = {
    {"L1", 10.0, 2.0, 0.3},
    {"L2", 25.0, -1.5, 0.6},
};

// A layout point's easting and northing in the scene: right of the line is
// (un, -ue).
std::string cnsRunTargetEN(const CnsRunLineT& p)
{
    const double de = CNSRUN_E[0] - CNSRUN_S[0];
    const double dn = CNSRUN_E[1] - CNSRUN_S[1];
    const double length = std::hypot(de, dn);
    const double ue = de / length;
    const double un = dn / length;
    std::ostringstream out;
    out.precision(15);
    out << CNSRUN_S[0] + p.along * ue + p.offset * un << " " << CNSRUN_S[1] + p.along * un - p.offset * ue;
    return out.str();
}

std::string cnsRunScene()
{
    std::ostringstream scene;
    scene.precision(15);
    // The circle's zero 37 degrees off grid north: the program orients.
    scene << "station 100 200 10 1.5\norientation 37\ntelescope 0 90\n";
    scene << "target S " << CNSRUN_S[0] << " " << CNSRUN_S[1] << " " << CNSRUN_S[2] << " 1 0\n";
    scene << "target E " << CNSRUN_E[0] << " " << CNSRUN_E[1] << " " << CNSRUN_E[2] << " 1 0\n";
    for (const CnsRunLineT& p : CNSRUN_LINE_POINTS)
        scene << "target " << p.id << " " << cnsRunTargetEN(p) << " " << CNSRUN_S[2] + p.height << " 1 0\n";
    return scene.str();
}

class ConstructionRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(cnsRunScene());
        // The trigger key is key 26 (measure and record); reflector 0.
        setPoolDefaults({{87, "0"}}, {{205, 1}});
    }
    // Programs, page 2, the third icon (tie distance, remote height,
    // construction): the start menu.
    static std::string toConstruction()
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", CNSRUN_PROGRAMS) + key("?", CNSRUN_PROGRAMS) +
               key("right", CNSRUN_PROGRAMS) + key("right", CNSRUN_PROGRAMS) + key("enter", CNSRUN_START);
    }
    static std::string aim(const char* id) { return std::string("aim ") + id + "\n"; }
    // S and E written as fixed points before the instrument boots.
    void writeBaseLinePoints()
    {
        for (const double* p : {CNSRUN_S, CNSRUN_E})
        {
            std::ostringstream e, n, h;
            e.precision(15);
            n.precision(15);
            h.precision(15);
            e << p[0];
            n << p[1];
            h << p[2];
            jobTool({"write", root.root(), p == CNSRUN_S ? "S" : "E", e.str(), n.str(), h.str()});
        }
    }
    // A site given by S and E from the job: each point's coordinates taken
    // from the list (second level, COORD; LIST), then the point measured;
    // the plausibility check accepted: the layout.
    std::string givenSite() const
    {
        std::string script = toConstruction() + key("f3", CNSRUN_START_POINT);
        script += key("f4", CNSRUN_START_POINT) + key("f2", 9560) + key("f2", 8300) + shot("8300-start.png") +
                  key("down", 8300) + key("enter", 9560) + shot("9560.png") + key("f4", CNSRUN_START_POINT);
        script += aim("S") + key("f9", CNSRUN_END_POINT);
        script += key("f4", CNSRUN_END_POINT) + key("f2", 9580) + key("f2", 8300) + shot("8300-end.png") +
                  key("enter", 9580) + shot("9580.png") + key("f4", CNSRUN_END_POINT);
        script += aim("E") + key("f9", 9600) + shot("9600.png") + key("f4", CNSRUN_LAYOUT);
        return script;
    }
    static std::string digits(const std::string& text, int dialog)
    {
        std::string out;
        for (char c : text)
            out += std::string("key ") + (c == '.' ? std::string("point") : c == '-' ? std::string("minus")
                                                                                     : std::string(1, c)) + "\n";
        return out + "waitdialog " + std::to_string(dialog) + "\n";
    }
};

TEST_F(ConstructionRun, ANewSiteMeasuredLaidOutCheckedShiftedAndLeft)
{
    std::string script = toConstruction() + shot("9500.png");
    script += key("f3", CNSRUN_START_POINT) + shot("9520.png");
    // Face II: the box at the next measurement, gone by itself at face I.
    script += "aim S 2\nwaitdialog 9750\n" + shot("9750.png") + aim("S") + "waitdialog " +
              std::to_string(CNSRUN_START_POINT) + "\n";
    script += aim("S") + key("f9", CNSRUN_END_POINT) + shot("9540.png");
    script += aim("E") + key("f9", CNSRUN_LAYOUT) + shot("9620.png");
    // L1 by along, offset and height (the fields below the reflector
    // height): the next free id; then an id typed: not in the job (6120),
    // the search left without a point, the id kept.
    script += key("down", CNSRUN_LAYOUT) + key("down", CNSRUN_LAYOUT) + digits("10", CNSRUN_LAYOUT) +
              key("enter", CNSRUN_LAYOUT) + digits("2", CNSRUN_LAYOUT) + key("enter", CNSRUN_LAYOUT) +
              digits("0.3", CNSRUN_LAYOUT) + key("enter", CNSRUN_LAYOUT) + shot("9620-values.png");
    script += digits("101", CNSRUN_LAYOUT) + "key enter\nwaitdialog 6120\n" + shotNow("6120.png") + key("f4", 8300) + key("esc", CNSRUN_LAYOUT) + shot("9620-id.png");
    script += key("?", CNSRUN_LAYOUT) + shot("9620-turn.png");
    script += aim("L1") + key("f2", CNSRUN_LAYOUT) + shot("9620-measured.png");
    // Recorded under 101 (the id stays).
    script += key("f3", CNSRUN_LAYOUT) + shot("9620-recorded.png");
    // The as-built check (second level): L2 measured and recorded.
    script += key("f4", CNSRUN_LAYOUT) + key("f1", CNSRUN_AS_BUILT) + aim("L2") + key("f9", CNSRUN_AS_BUILT) +
              shot("9640.png") + key("?", CNSRUN_AS_BUILT) + shot("9640-view.png");
    // The line 1 m to the right, applied: the as-built check again.
    script += key("f4", CNSRUN_AS_BUILT) + key("f2", CNSRUN_SHIFT) + digits("1", CNSRUN_SHIFT) +
              key("enter", CNSRUN_SHIFT) + shot("9660.png") + key("f4", CNSRUN_AS_BUILT);
    // The layout, escape, yes: the programs menu.
    script += key("f4", CNSRUN_AS_BUILT) + key("f1", CNSRUN_LAYOUT) + key("esc", CNSRUN_QUIT) + shot("9700.png") +
              key("f1", CNSRUN_PROGRAMS);
    script += "quit\n";
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    run(script);
    for (const char* name : {"9500", "9520", "9750", "9540", "9620", "9620-values", "9620-id", "9620-turn",
                             "9620-measured", "9620-recorded", "9640", "9640-view", "9660", "9700"})
        expectGolden(std::string(name) + ".png", std::string("w158_run_") + name);
    expectSoundJob();
    // The station and as-built records against the scene, computed apart.
    std::ofstream(file("records.txt")) << jobRecordsOfTypes("2, 7, 10", "records.py");
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/app/programs/reference/construction/construction_run_check.py '" +
        file("records.txt") + "' --station 100 200 10 1.5 --start 110 230 9.5 --end 140 262 10.2 "
        "--as-built 25 -1.5 0.6 --layout 101 10 2 0.3 --within 0.001 2>&1; echo exit $?");
    EXPECT_EQ(check, "exit 0\n");
}

TEST_F(ConstructionRun, AGivenBaseLineIsCheckedAndTheEndSetsTheInstrumentUpInTheGivenSystem)
{
    writeBaseLinePoints();
    std::string script = givenSite() + shot("9620-given.png");
    script += key("esc", CNSRUN_QUIT) + key("f1", CNSRUN_PROGRAMS);
    // L2 measured and recorded in the main menu's survey: the circle's
    // reading there in the job.
    script += key("esc", starterframes::MAIN_MENU) + key("down", starterframes::MAIN_MENU) +
              key("enter", CNSRUN_QUICK_SURVEY) + aim("L2") + key("f9", CNSRUN_QUICK_SURVEY) +
              key("esc", starterframes::MAIN_MENU) + "quit\n";
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    run(script);
    for (const char* name : {"9560", "9580", "9600"})
        expectGolden(std::string(name) + ".png", std::string("w158_run_") + name);
    expectSoundJob();
    // Read apart: the first station in the line system, the last (where
    // the end set the instrument up) in the given system, from the scene.
    std::ofstream(file("records.txt")) << jobRecordsOfTypes("2, 7, 10", "records.py");
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/app/programs/reference/construction/construction_run_check.py '" +
        file("records.txt") + "' --station 100 200 10 1.5 --start 110 230 9.5 --end 140 262 10.2 --given-station "
        "--pool '" + root.root() + "/Internal Memory/System' --aimed " + cnsRunTargetEN(CNSRUN_LINE_POINTS[1]) +
        " --within 0.001 2>&1; echo exit $?");
    EXPECT_EQ(check, "exit 0\n");
}

// A new start after the given site: the stored site continued, L1 laid
// out at once in the line system.
TEST_F(ConstructionRun, TheStoredSiteIsContinuedAtTheNextStart)
{
    writeBaseLinePoints();
    std::string script = givenSite() + key("esc", CNSRUN_QUIT) + key("f1", CNSRUN_PROGRAMS);
    script += key("enter", CNSRUN_START) + key("f4", CNSRUN_LAYOUT) + shot("9620-continued.png");
    script += key("down", CNSRUN_LAYOUT) + key("down", CNSRUN_LAYOUT) + digits("10", CNSRUN_LAYOUT) +
              key("enter", CNSRUN_LAYOUT) + digits("2", CNSRUN_LAYOUT) + key("enter", CNSRUN_LAYOUT) +
              digits("0.3", CNSRUN_LAYOUT) + key("enter", CNSRUN_LAYOUT) + key("?", CNSRUN_LAYOUT) + aim("L1") +
              key("f2", CNSRUN_LAYOUT) + shot("9620-continued-measured.png") + "quit\n";
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    run(script);
    // The differences on L1: 0.000.
    expectGolden("9620-continued-measured.png", "w158_run_9620_continued_measured");
    // The station of the continued site recorded in the line system: the
    // next start read 84 to 86 in the given system, as the end left them.
    const std::string stations = jobRecordsOfTypes("2", "records.py");
    std::ofstream(file("records.txt")) << stations;
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/app/programs/reference/construction/construction_run_check.py '" +
        file("records.txt") + "' --station 100 200 10 1.5 --start 110 230 9.5 --end 140 262 10.2 --newest "
        "--within 0.001 2>&1; echo exit $?");
    EXPECT_EQ(check, "exit 0\n");
}

} // namespace
