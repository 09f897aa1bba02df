// The real instrument, headless, with two horizontal alignments and a
// profile in the job storage: Programs -> page 3 -> Road 3D opens its
// set-up (2400, titled "Road 3D"), whose start shows the alignment
// selection (12140). The lists step round (the profile through its "no
// profile" place), the choice comes back from the system texts after the
// set-up, ALN_SIDE is deleted, a new alignment is named (12160; a name in
// use is refused with 12615) and the run leaves by ESC to the set-up and
// the programs menu, then switches the instrument off (the pools saved).
// The job files are then checked independently: sqlite3's integrity check,
// ALN_SIDE gone, ALN_MAIN and PRF_MAIN read back record by record by the
// storage tests' Python reader exactly as before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "platform/ProcessExit.h"

namespace
{
namespace fs = std::filesystem;

class Road3DRun : public starterframes::StarterRunC
{
protected:
    static constexpr int SELECTION = 12140;
    static constexpr int CREATOR = 12160;
    static constexpr int DELETE_QUESTION = 12610;
    static constexpr int NAME_EXISTS = 12615;
    static constexpr int POWER_QUESTION = 21500;

    void storeAlignments()
    {
        // Straight, entering spiral, arc, leaving spiral, straight.
        jobTool({"alignment", root.root(), "ALN_MAIN", "0", "1000", "L 1000 5000 1100 5000 100",
                 "S 1100 5000 1159.8 4997.5 60 - 300", "C 1159.8 4997.5 1238.5 4980.3 80 300",
                 "S 1238.5 4980.3 1294.7 4959.2 60 300 -", "L 1294.7 4959.2 1388.3 4924.0 100"});
        // Grades joined by a parabola.
        jobTool({"alignment", root.root(), "PRF_MAIN", "1", "1000", "L 1000 100 1100 102 100",
                 "P 1100 102 1300 101 200 -8000", "L 1300 101 1400 99 100"});
        jobTool({"alignment", root.root(), "ALN_SIDE", "0", "0", "L 0 0 50 50 70.711"});
        jobTool({"alignment", root.root(), "ALN_71", "0", "0", "L 0 0 10 0 10"});
    }
    // The records of the alignment jobs, one line each, by the storage
    // tests' reader of the record layouts: "JOB TYPE FIELDS...".
    std::string readAlignments()
    {
        const std::string script = file("read_alignments.py");
        std::ofstream(script) << "import os, sqlite3, sys\n"
                                 "sys.path.insert(0, sys.argv[2])\n"
                                 "import read_records\n"
                                 "out = []\n"
                                 "for name in sorted(os.listdir(sys.argv[1])):\n"
                                 "    if not name.endswith('.db'):\n"
                                 "        continue\n"
                                 "    db = sqlite3.connect('file:%s?mode=ro' % os.path.join(sys.argv[1], name), uri=True)\n"
                                 "    info = dict(db.execute('SELECT fs_key, fs_value FROM fs_info'))\n"
                                 "    if int(info['fscontenttype']) != 4:\n"
                                 "        continue\n"
                                 "    for (blob,) in db.execute('SELECT fs_object FROM fs_main ORDER BY fs_recid'):\n"
                                 "        t, tokens = read_records.decode(bytes(blob))\n"
                                 "        out.append(' '.join([info['fsjobname'], str(t)] + tokens))\n"
                                 "print('\\n'.join(sorted(out)))\n";
        const std::string out = file("alignments.txt");
        const std::string command = "/usr/bin/python3 -B " + script + " '" + root.root() + "/Internal Memory/DB' " +
                                    std::string(ORLA_SOURCE_DIR) + "/tests/app/storage/python > " + out + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << starterframes::readText(out);
        return starterframes::readText(out);
    }
    static std::string linesOf(const std::string& text, const std::string& job)
    {
        std::string out;
        std::size_t at = 0;
        while (at < text.size())
        {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            if (line.rfind(job + " ", 0) == 0)
                out += line + "\n";
            at = end + 1;
        }
        return out;
    }
    std::string poolBytes() const
    {
        std::string all;
        for (const auto& entry : fs::directory_iterator(fs::path(root.root()) / "Internal Memory" / "System"))
            if (entry.path().extension() == ".conf")
            {
                std::ifstream in(entry.path(), std::ios::binary);
                all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return all;
    }
};

TEST_F(Road3DRun, TheSelectionStepsKeepsItsChoiceDeletesAndNamesAlignments)
{
    storeAlignments();
    const std::string before = readAlignments();
    ASSERT_NE(linesOf(before, "ALN_MAIN"), "");
    ASSERT_NE(linesOf(before, "ALN_SIDE"), "");

    // Programs, page 3: COGO, projection, road 2D, road 3D.
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) +
                         key("?", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU) +
                         key("right", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
    script += key("enter", SETUP_PANEL) + shot("setup.png") + key("f4", SELECTION) + shot("first.png");
    // ALN_MAIN and its profile chosen, kept over the set-up in the system
    // texts (the lists go in name order: ALN_71, ALN_MAIN, ALN_SIDE).
    script += key("right", SELECTION) + key("down", SELECTION) + key("right", SELECTION) + key("esc", SETUP_PANEL) +
              key("f4", SELECTION) + shot("selection.png");
    script += key("right", SELECTION) + shot("h2.png") + key("right", SELECTION) + shot("h3.png") +
              key("right", SELECTION) + shot("h-round.png");
    // The profile: no profile, and round.
    script += key("down", SELECTION) + key("right", SELECTION) + shot("no-profile.png") + key("right", SELECTION) +
              key("up", SELECTION) + shot("profile-round.png");
    // ALN_SIDE deleted (More, Delete, Yes): the lists start again.
    script += key("right", SELECTION) + shot("side.png") + key("f4", SELECTION) + key("f2", DELETE_QUESTION) +
              shot("delete.png") + key("f1", SELECTION) + shot("after-delete.png") + key("right", SELECTION) +
              key("f4", SELECTION) + shot("main-again.png");
    // New: "71" exists as a horizontal alignment.
    script += key("f2", CREATOR) + type("71", CREATOR) + key("enter", CREATOR) +
              shot("creator.png") + key("f4", NAME_EXISTS) + shot("exists.png") + key("f4", CREATOR);
    // Back, ESC to the set-up, ESC to the programs menu; then off.
    script += key("f1", SELECTION) + key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU);
    script += "down enter\nwait 3000\nup enter\nwaitdialog " + std::to_string(POWER_QUESTION) + "\nkey f4\nwait 10000\n";
    std::ofstream(file("script.txt")) << script;
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("script.txt")},
                              {}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    ASSERT_EQ(code, plat::EXIT_CODE_POWER_OFF) << starterframes::readText(file("out.txt"));

    expectGolden("setup.png", "w169_road3d_setup");
    expectGolden("selection.png", "w169_road3d_selection");
    expectGolden("no-profile.png", "w169_road3d_selection_no_profile");
    expectGolden("delete.png", "w169_road3d_delete_question");
    expectGolden("creator.png", "w169_road3d_new_alignment");
    expectGolden("exists.png", "w169_road3d_name_exists");
    // The first opening showed no profile; the kept choice shows it.
    EXPECT_FALSE(same("first.png", "selection.png"));
    EXPECT_FALSE(same("h2.png", "selection.png"));
    EXPECT_FALSE(same("h3.png", "h2.png"));
    expectSame("h-round.png", "selection.png");
    expectSame("profile-round.png", "selection.png");
    expectSame("side.png", "h2.png");
    EXPECT_FALSE(same("after-delete.png", "side.png"));
    expectSame("main-again.png", "selection.png");

    expectSoundJob();
    const std::string after = readAlignments();
    EXPECT_EQ(linesOf(after, "ALN_SIDE"), "");
    EXPECT_EQ(linesOf(after, "ALN_MAIN"), linesOf(before, "ALN_MAIN"));
    EXPECT_EQ(linesOf(after, "PRF_MAIN"), linesOf(before, "PRF_MAIN"));
    // Head, five elements and the end; head, three and the end.
    const std::string main = linesOf(after, "ALN_MAIN");
    EXPECT_EQ(std::count(main.begin(), main.end(), '\n'), 7) << main;
    EXPECT_NE(main.find("ALN_MAIN 79 t: d:"), std::string::npos) << main;
    const std::string profile = linesOf(after, "PRF_MAIN");
    EXPECT_EQ(std::count(profile.begin(), profile.end(), '\n'), 5) << profile;
    EXPECT_NE(profile.find("PRF_MAIN 80 "), std::string::npos) << profile;
    // The choice last made, saved with the pools at the switch-off.
    const std::string pools = poolBytes();
    EXPECT_NE(pools.find("ALN_MAIN"), std::string::npos);
    EXPECT_NE(pools.find("PRF_MAIN"), std::string::npos);
}
} // namespace
