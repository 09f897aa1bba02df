// The real instrument, headless, staking out a road of straights, spirals,
// an arc and a parabola: ALN_MAIN (a straight, an entering spiral to R 250,
// the arc, a leaving spiral and a straight from chainage 1000) and PRF_MAIN
// (+2 % and -1.5 % joined by a parabola over 100 m) written into the job
// storage, the scene's station beside the road and its prisms 0.25 m beside
// the design points and 0.10 m above them, all from the reference script's
// own geometry. Programs -> Road 3D -> set-up -> selection -> continue ->
// the design values (widths 3.0 and 3.5, start 1000, interval 20, heights
// from the profile) -> stake-out: the right edge stepped to 1140 (on the
// spiral, over the parabola), aimed at P1, measured and recorded; the left
// edge stepped to 1200 (on the arc), P2; ESC to the design values, the road
// check of P3 on the centre line; the slope from the right edge (rising to
// the right, 50 %, the grades shown in percent) set out at P4; a start
// chainage on the arc and its centre staked at P5. The job files are then checked
// independently: sqlite3's integrity check, and the reference script reads
// every record and recomputes the design values record, the stake, check
// and slope results, the curve centre and its differences and the staked
// design points (named after their stations) from
// its geometry, the scene and the aims, within 2 mm and the encoder's
// resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int R3DRUN_SELECTION = 12140;
constexpr int R3DRUN_VALUES = 12450;
constexpr int R3DRUN_STAKE = 12470;
constexpr int R3DRUN_CHECK = 12420;
constexpr int R3DRUN_INFO = 12500;
constexpr int R3DRUN_RECORDED = 12685;
constexpr int R3DRUN_SLOPE = 12540;
constexpr int R3DRUN_SLOPE_STAKE = 12550;

class Road3DFieldRun : public starterframes::StarterRunC
{
protected:
    std::string reference() const
    {
        return "/usr/bin/python3 -B " + std::string(ORLA_SOURCE_DIR) + "/tests/app/programs/roads/reference_alignment.py";
    }
    // The road and the scene from the reference script: "aln ...", "prf
    // ..." and "scene ..." lines.
    void layOutRoad()
    {
        const std::string out = file("stake.txt");
        ASSERT_EQ(std::system((reference() + " stake " + out + " > " + file("stake-log.txt") + " 2>&1").c_str()), 0)
            << starterframes::readText(file("stake-log.txt"));
        std::vector<std::string> horizontal{"alignment", root.root(), "ALN_MAIN", "0", "1000"};
        std::vector<std::string> profile{"alignment", root.root(), "PRF_MAIN", "1", "1000"};
        std::string scene;
        std::istringstream lines(starterframes::readText(out));
        for (std::string line; std::getline(lines, line);)
        {
            if (line.rfind("aln ", 0) == 0)
                horizontal.push_back(line.substr(4));
            else if (line.rfind("prf ", 0) == 0)
                profile.push_back(line.substr(4));
            else if (line.rfind("scene ", 0) == 0)
                scene += line.substr(6) + "\n";
        }
        ASSERT_EQ(horizontal.size(), 10u);
        ASSERT_EQ(profile.size(), 8u);
        jobTool(horizontal);
        jobTool(profile);
        writeScene(scene);
    }
    // The grades in percent from the first start (status 300, the pools'
    // defaults compiled into the root).
    void gradesInPercent()
    {
        namespace fs = std::filesystem;
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* table : {"factory.txt", "sysvalues.txt", "dataflash.txt"})
            fs::copy_file(source / table, tables / table, fs::copy_options::overwrite_existing);
        std::ifstream in(source / "status.txt");
        std::ofstream out(tables / "status.txt");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("300 ", 0) == 0 ? "300        1   32767   RW    grades in percent" : line) << "\n";
        out.close();
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }
    // A number typed into the focused field and committed.
    static std::string value(const std::string& text, int dialog)
    {
        std::string out;
        for (char c : text)
            out += c == '.' ? key("point", dialog) : type(std::string(1, c), dialog);
        return out + key("enter", dialog);
    }
    // Measure and record on the prism: the notice, then the dialog again.
    static std::string measureAndRecord(const std::string& prism, int dialog)
    {
        return "aim " + prism + "\nkey f1\nwaitdialog " + std::to_string(R3DRUN_RECORDED) + "\nwaitdialog " +
               std::to_string(dialog) + "\n";
    }
};

TEST_F(Road3DFieldRun, TwoStationsStakedOnSpiralAndArcAndAPointCheckedAgreeWithTheReference)
{
    layOutRoad();
    gradesInPercent();
    // Programs, page 3: road 3D; the set-up, the selection, continue.
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) +
                         key("?", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) +
                         key("right", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
    // The profile's list starts at "no profile": one step on to PRF_MAIN.
    script += key("enter", SETUP_PANEL) + key("f4", R3DRUN_SELECTION) + key("down", R3DRUN_SELECTION) +
              key("right", R3DRUN_SELECTION) + shot("12140.png") + key("f1", R3DRUN_VALUES);
    // Widths 3.0 and 3.5, no height offset, start 1000, interval 20.
    script += value("3", R3DRUN_VALUES) + value("3.5", R3DRUN_VALUES) + value("0", R3DRUN_VALUES) +
              value("1000", R3DRUN_VALUES) + value("20", R3DRUN_VALUES) + shot("12450.png");
    // The stake-out: the right edge, seven stations on (1140).
    script += key("f1", R3DRUN_STAKE) + key("down", R3DRUN_STAKE) + key("down", R3DRUN_STAKE) +
              key("right", R3DRUN_STAKE) + shot("12470-line.png") + key("down", R3DRUN_STAKE);
    for (int i = 0; i < 7; ++i)
        script += key("right", R3DRUN_STAKE);
    script += shot("12470-before.png") + measureAndRecord("P1", R3DRUN_STAKE) + shot("12470-recorded.png");
    // The left edge, three stations on (1200).
    script += key("up", R3DRUN_STAKE) + key("right", R3DRUN_STAKE) + key("down", R3DRUN_STAKE);
    for (int i = 0; i < 3; ++i)
        script += key("right", R3DRUN_STAKE);
    script += measureAndRecord("P2", R3DRUN_STAKE);
    // Back to the design values; the road check of P3 on the centre line.
    script += key("esc", R3DRUN_VALUES) + key("f2", R3DRUN_INFO) + key("f4", R3DRUN_CHECK);
    script += measureAndRecord("P3", R3DRUN_CHECK) + shot("12420.png") + key("esc", R3DRUN_VALUES);
    // The slope: from the right edge, rising to the right, 50 %, at the
    // station last staked (1200); P4 set out on it.
    script += key("f3", R3DRUN_SLOPE) + key("right", R3DRUN_SLOPE) + key("down", R3DRUN_SLOPE) +
              key("down", R3DRUN_SLOPE) + key("right", R3DRUN_SLOPE) + key("down", R3DRUN_SLOPE) +
              value("50", R3DRUN_SLOPE) + shot("12540.png") + key("f4", R3DRUN_SLOPE_STAKE);
    script += measureAndRecord("P4", R3DRUN_SLOPE_STAKE) + key("esc", R3DRUN_VALUES);
    // The centre of the arc at 1200: its softkey on the second level.
    script += key("down", R3DRUN_VALUES) + key("down", R3DRUN_VALUES) + key("down", R3DRUN_VALUES) +
              value("1200", R3DRUN_VALUES) + key("f4", R3DRUN_VALUES) + key("f2", R3DRUN_STAKE) +
              shot("12470-centre.png") + measureAndRecord("P5", R3DRUN_STAKE);
    script += key("esc", R3DRUN_VALUES) + "quit\n";
    const std::string out = run(script);

    expectSoundJob();
    const std::string log = file("stakecheck.txt");
    const std::string check = reference() + " stakecheck '" + root.root() + "/Internal Memory/DB' " +
                              std::string(ORLA_SOURCE_DIR) + "/tests/app/storage/python > " + log + " 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << starterframes::readText(log) << "\n" << out;
    // The station steps moved the design point: the frames differ.
    EXPECT_FALSE(same("12470-before.png", "12470-recorded.png"));
}
} // namespace
