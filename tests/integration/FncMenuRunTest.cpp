// The real instrument, headless, on a fresh root (colour display): FNC in
// the main menu opens the function-key menu on its two pages, the page key
// turns them, ESC closes it; delete last record from the main menu refuses
// with box 3120; the laser pointer shows its box; the level item opens the
// level dialog. A root whose user key 1 holds the laser pointer (status 204
// = 3) switches it from the main menu; the light on user key 2 only beeps
// on a colour display. Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include "StarterFrames.h"

#include <map>
#include "platform/ProcessC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;
using starterframes::ImageT;

class FncMenuRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.valid());
        ASSERT_TRUE(fs::exists(starterframes::STARTER)) << starterframes::STARTER;
        fs::copy(ORLA_RESOURCE_DIR, root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        work = fs::path(root.outside());
    }
    std::string file(const std::string& name) const { return (work / name).string(); }
    std::string shot(const std::string& name) const { return "screenshot " + file(name) + "\n"; }
    ImageT frame(const std::string& name) const
    {
        ImageT image;
        EXPECT_TRUE(starterframes::readPng(file(name), image)) << name;
        starterframes::blankClock(image);
        return image;
    }
    void expectGolden(const std::string& name, const std::string& golden) const
    {
        const std::string diff = starterframes::compareGolden(golden, frame(name));
        EXPECT_TRUE(diff.empty()) << name << ": " << diff;
    }
    bool same(const std::string& a, const std::string& b) const { return frame(a).rgb == frame(b).rgb; }
    // Runs the starter headless on the script; its output.
    std::string run(const std::string& script)
    {
        std::ofstream(file("script.txt")) << script;
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        EXPECT_TRUE(starter.start(starterframes::STARTER,
                                  {"--root", root.root(), "--headless", "--scale", "1", "--script", file("script.txt")},
                                  {}));
        int code = -1;
        EXPECT_TRUE(starter.wait(120000, code));
        const std::string out = starterframes::readText(file("out.txt"));
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // The default status table with some rows' defaults changed, compiled
    // by the pool tool into the root's default files.
    void setDefaultStatus(const std::map<int, int>& defaults)
    {
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* name : {"sysvalues.txt", "factory.txt"})
            fs::copy_file(source / name, tables / name, fs::copy_options::overwrite_existing);
        std::ifstream in(source / "status.txt");
        std::ofstream out(tables / "status.txt");
        std::string line;
        std::size_t changed = 0;
        while (std::getline(in, line))
        {
            std::istringstream row(line);
            std::string rowId, oldValue, rest;
            row >> rowId >> oldValue;
            const bool number = !rowId.empty() && rowId.find_first_not_of("0123456789") == std::string::npos;
            if (auto it = number ? defaults.find(std::stoi(rowId)) : defaults.end(); it != defaults.end())
            {
                std::getline(row, rest);
                line = rowId + " " + std::to_string(it->second) + rest;
                ++changed;
            }
            out << line << "\n";
        }
        out.close();
        ASSERT_EQ(changed, defaults.size());
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(30000, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }

    TempRootC root;
    fs::path work;
};

TEST_F(FncMenuRun, FncOpensTheMenuItsPagesTurnAndItsItemsRun)
{
    const std::string step = "wait 700\n";
    std::string script = "wait 3000\n" + std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    // FNC: the first page; the page key: the second and back; ESC closes.
    script += "key f6\nwait 1000\n" + shot("fnc1.png") + "key ?\n" + step + shot("fnc2.png") + "key ?\n" + step +
              shot("fnc1again.png") + "key esc\nwait 1000\n" + shot("closed.png");
    // Delete last record (third button) from the main menu: box 3120; it
    // closes after 1.6 s and the menu with it.
    script += "key f6\nwait 1000\nkey right\n" + step + "key right\n" + step + "key enter\nwait 500\n" +
              shot("delete-last.png") + "wait 2500\n" + shot("after-delete.png");
    // The laser pointer (fourth): its box, then the menu closes.
    script += "key f6\nwait 1000\nkey right\n" + step + "key enter\nwait 300\n" + shot("laser.png") +
              "wait 2000\n" + shot("after-laser.png");
    // The level (second): the level dialog; its OK closes it and the menu.
    script += "key f6\nwait 1000\nkey left\n" + step + "key left\n" + step + shot("on-level.png") +
              "key enter\nwait 1500\n" + shot("level.png") + "key f4\nwait 1500\n" + shot("after-level.png");
    script += "quit\n";
    const std::string out = run(script);

    expectGolden("fnc1.png", "w47_fnc_page1");
    expectGolden("fnc2.png", "w47_fnc_page2");
    EXPECT_TRUE(same("fnc1again.png", "fnc1.png"));
    EXPECT_TRUE(same("closed.png", "menu.png"));
    expectGolden("delete-last.png", "w47_delete_last_refused");
    EXPECT_TRUE(same("after-delete.png", "menu.png")) << out;
    expectGolden("laser.png", "w47_laser_on");
    EXPECT_TRUE(same("after-laser.png", "menu.png"));
    EXPECT_FALSE(same("level.png", "on-level.png"));
    EXPECT_FALSE(same("level.png", "menu.png"));
    EXPECT_TRUE(same("after-level.png", "menu.png"));
}

TEST_F(FncMenuRun, UserKeyOneRunsTheLaserPointerInTheMainMenu)
{
    // User key 2 holds the light, which a colour display refuses (a beep).
    setDefaultStatus({{204, 3}, {229, 1}});
    std::string script = "wait 3000\n" + std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    script += "key f7\nwait 300\n" + shot("on.png") + "wait 2000\n" + shot("after-on.png");
    script += "key f7\nwait 300\n" + shot("off.png") + "wait 2000\n" + shot("after-off.png");
    script += "key f8\nwait 700\n" + shot("light.png");
    script += "quit\n";
    run(script);
    expectGolden("on.png", "w47_user_key_laser_on");
    EXPECT_TRUE(same("light.png", "menu.png"));
    EXPECT_FALSE(same("off.png", "on.png"));
    EXPECT_FALSE(same("off.png", "menu.png"));
    EXPECT_TRUE(same("after-on.png", "menu.png"));
    EXPECT_TRUE(same("after-off.png", "menu.png"));
}
} // namespace
