// The real instrument, headless, defining a reference plane on a wall and
// staking out a foot point: Programs, page 3, the reference plane's place;
// the set-up started; P1 and P3 measured where the script aims the
// telescope (the trigger as key 26), P2 taken from a fixed point through
// the point search; the plane defined (15670); Q measured off the wall, its
// result (15675) recorded as the stake-out opens (15690); the prism F on
// Q's foot point measured and recorded there; the program left (15705,
// yes). The job holds the measurements of program 91, the plane result and
// the stake-out record, which the data manager's viewers show; an
// independent numpy computation from the scene gives the same offset, foot
// point, x and y. A second run meets a point without height from the
// search (5730), the same prism twice (15711) and three points on a line
// (15710).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int REPRUN_PROGRAMS = 2500;
constexpr int REPRUN_SETUP = 2400;
constexpr int REPRUN_POINTS = 15600;
constexpr int REPRUN_MEASURED = 15635;
constexpr int REPRUN_RESULT = 15675;
constexpr int REPRUN_STAKEOUT = 15690;
constexpr int REPRUN_DEFINED = 15670;
constexpr int REPRUN_EXIT = 15705;
constexpr int REPRUN_RECORDED = 15709;
constexpr int REPRUN_NOT_DEFINED = 15710;
constexpr int REPRUN_IDENTICAL = 15711;
constexpr int REPRUN_NO_HEIGHT = 5730;
constexpr int REPRUN_LIST = 8300;

struct RepRunPointT
{
    const char* id;
    double e, n, h;
};

// A wall leaning back from the station (its normal 1, 1, 0.3), its corners
// a polygon; P1 to P3 on it, Q 2 m in front of it and F on Q's foot point.
const RepRunPointT REPRUN_WALL[] = {
    {"P1", 110.0, 215.0, 10.0},
    {"P2", 118.0, 207.0, 10.0},
    {"P3", 109.55, 214.55, 13.0},
    {"Q", 112.31657107063432, 209.61657107063432, 10.584971321190298},
    {"F", 113.7, 211.0, 11.0},
    // On the line P1-P2, for the second run.
    {"L", 114.0, 211.0, 10.0},
};

std::string repRunScene()
{
    std::ostringstream scene;
    scene.precision(15);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "polygon 108.3 217.3 8 120.3 205.3 8 119.1 204.1 16 107.1 216.1 16\n";
    // Standard prisms, reflector height 0: a measured point is the centre.
    for (const RepRunPointT& p : REPRUN_WALL)
        scene << "target " << p.id << " " << p.e << " " << p.n << " " << p.h << " 1 0\n";
    return scene.str();
}

class RefPlaneRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(repRunScene());
        // The trigger key is key 26 (measure and record).
        setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {87, "0"}, {88, "1.5"}}, {{205, 1}});
    }
    // Programs, page 3, the sixth icon (COGO, point projection, road 2D,
    // road 3D, traverse, reference plane): the set-up.
    static std::string toRefPlane()
    {
        std::string out = std::string(starterframes::PASS_LEVEL) + key("enter", REPRUN_PROGRAMS) +
                          key("?", REPRUN_PROGRAMS) + key("?", REPRUN_PROGRAMS);
        for (int i = 0; i < 5; ++i)
            out += key("right", REPRUN_PROGRAMS);
        return out + key("enter", REPRUN_SETUP);
    }
    // A box that closes by itself: its frame at once, then the dialog below.
    std::string box(int id, const std::string& name, int then) const
    {
        return "waitdialog " + std::to_string(id) + "\n" + shotNow(name) + "waitdialog " + std::to_string(then) +
               "\n";
    }
    static std::string aim(const char* id) { return std::string("aim ") + id + "\n"; }
    std::string records(const char* types) const
    {
        std::string out;
        for (const std::string& db : jobFiles())
            out += starterframes::sqlite(db, std::string("SELECT fs_itemtype FROM fs_main WHERE fs_itemtype IN (") +
                                                 types + ") ORDER BY fs_recid;");
        return out;
    }
};

TEST_F(RefPlaneRun, APlaneOnTheWallGivesTheFootPointWhichIsStakedOut)
{
    // The fixed point W2 at the second prism, before the instrument boots.
    std::ostringstream e, n, h;
    e.precision(15);
    n.precision(15);
    h.precision(15);
    e << REPRUN_WALL[1].e;
    n << REPRUN_WALL[1].n;
    h << REPRUN_WALL[1].h;
    jobTool({"write", root.root(), "W2", e.str(), n.str(), h.str()});

    std::string script = toRefPlane() + shot("2400.png") + key("f4", REPRUN_POINTS) + shot("15600-1.png");
    script += aim("P1") + key("f9", REPRUN_POINTS) + shot("15600-2.png");
    // P2: the list of all points (second level), the fixed point taken.
    script += key("f4", REPRUN_POINTS) + key("f2", REPRUN_LIST) + key("enter", REPRUN_POINTS) + shot("15600-3.png");
    script += aim("P3") + "key f9\n" + box(REPRUN_DEFINED, "15670.png", REPRUN_MEASURED) + shot("15635.png");
    script += aim("Q") + key("f9", REPRUN_RESULT) + shot("15675.png");
    // The stake-out: the result recorded as its step is left.
    script += "key f2\n" + box(REPRUN_RECORDED, "15709.png", REPRUN_STAKEOUT) + shot("15690.png");
    script += aim("F") + "key f9\n" + box(REPRUN_RECORDED, "15709-stake.png", REPRUN_STAKEOUT) +
              shot("15690-measured.png") + key("?", REPRUN_STAKEOUT) + shot("15690-graph.png");
    // Back to the result, exit, yes: the programs menu.
    script += key("esc", REPRUN_RESULT) + key("f4", REPRUN_EXIT) + shot("15705.png") + key("f1", REPRUN_PROGRAMS);
    // The data manager's measurements, shown: the set-up's corrections,
    // station, orientation target, measurement and result, the three
    // measurements, then the plane result and the stake-out, page by page.
    constexpr int MAIN = starterframes::MAIN_MENU;
    script += key("esc", MAIN) + key("right", MAIN) + key("enter", 7880) + key("right", 7880) + key("right", 7880) +
              key("enter", 7200) + key("right", 7200) + "key f1\nwaittrace \"viewer 7250 shows position 1 of\"\n";
    for (int position = 2; position <= 10; ++position)
        script += "key right\nwaittrace \"shows position " + std::to_string(position) + " of\"\n";
    // Back one: the plane result, then on to the stake-out.
    script += "key left\nwaittrace \"viewer 15090 shows position 9 of item type 98\"\nwaitdialog 15090\n";
    for (int page = 1; page <= 2; ++page)
        script += key("?", 15090) + shot("15090-" + std::to_string(page) + ".png");
    script += "key right\nwaittrace \"viewer 10563 shows position 10 of item type 41\"\nwaitdialog 10563\n";
    for (int page = 1; page <= 2; ++page)
        script += key("?", 10563) + shot("10563-" + std::to_string(page) + ".png");
    script += "quit\n";
    run(script);

    for (const auto& [name, golden] : std::vector<std::pair<std::string, std::string>>{
             {"2400.png", "w155_run_2400"},
             {"15600-1.png", "w155_run_15600_1"},
             {"15600-2.png", "w155_run_15600_2"},
             {"15600-3.png", "w155_run_15600_3"},
             {"15670.png", "w155_run_15670"},
             {"15635.png", "w155_run_15635"},
             {"15675.png", "w155_run_15675"},
             {"15709.png", "w155_run_15709"},
             {"15690.png", "w155_run_15690"},
             {"15690-measured.png", "w155_run_15690_measured"},
             {"15690-graph.png", "w155_run_15690_graph"},
             {"15705.png", "w155_run_15705"},
             {"15090-1.png", "w155_run_viewer_15090_1"},
             {"15090-2.png", "w155_run_viewer_15090_2"},
             {"10563-1.png", "w155_run_viewer_10563_1"},
             {"10563-2.png", "w155_run_viewer_10563_2"},
         })
        expectGolden(name, golden);
    expectSoundJob();
    // Read with sqlite3: one plane result (98) and one stake-out (41) in
    // the job, after the program's three measurements.
    EXPECT_EQ(records("10, 98, 41"), "10\n10\n10\n10\n98\n41\n");
    // The independent computation from the scene and from the job.
    std::ofstream(file("scene.txt")) << repRunScene();
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/app/programs/reference/python/refplane_check.py '" +
        (std::filesystem::path(root.root()) / "Internal Memory" / "DB").string() + "' '" + file("scene.txt") +
        "' --within-scene 0.001 --within-stored 0.0001 2>&1; echo exit $?");
    EXPECT_EQ(check, "exit 0\n");
}

// A point from the search without height (5730), the same prism measured
// twice (15711: the second point asked for again) and a third point on the
// line of the first two (15710: the third asked for again).
TEST_F(RefPlaneRun, APointWithoutHeightARepeatedPointAndALineAreRefused)
{
    jobTool({"write", root.root(), "NH", "114", "211", "-"});
    std::string script = toRefPlane() + key("f4", REPRUN_POINTS);
    script += key("f4", REPRUN_POINTS) + key("f2", REPRUN_LIST) + "key enter\n" +
              box(REPRUN_NO_HEIGHT, "5730.png", REPRUN_POINTS) + shot("15600-again.png");
    script += aim("P1") + key("f9", REPRUN_POINTS);
    script += aim("P1") + "key f9\n" + box(REPRUN_IDENTICAL, "15711.png", REPRUN_POINTS);
    script += aim("P2") + key("f9", REPRUN_POINTS);
    script += aim("L") + "key f9\n" + box(REPRUN_NOT_DEFINED, "15710.png", REPRUN_POINTS) + shot("15600-third.png");
    script += "quit\n";
    run(script);
    expectGolden("5730.png", "w155_run_5730");
    expectGolden("15600-again.png", "w155_run_15600_after_5730");
    expectGolden("15711.png", "w155_run_15711");
    expectGolden("15710.png", "w155_run_15710");
    expectGolden("15600-third.png", "w155_run_15600_third_again");
    expectSoundJob();
    // Four measurements of the program, each under an id of its own (the
    // refused ones too), no result.
    EXPECT_EQ(records("10, 98"), "10\n10\n10\n10\n10\n");
    std::set<std::string> ids;
    int measured = 0;
    for (const std::string& db : jobFiles())
        for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
            if (r.size() > 4 && r[0] == "10" && r[2] == "91" && r[3] == "0")
            {
                ++measured;
                ids.insert(r[4]);
            }
    EXPECT_EQ(measured, 4);
    EXPECT_EQ(ids.size(), 4u);
}
} // namespace
