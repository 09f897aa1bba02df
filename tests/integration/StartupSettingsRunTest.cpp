// The real instrument, headless: the language choice at start-up (status 302
// on, English and German installed) chooses German with the arrow keys and
// ENTER; the tools menu's start-up settings with a "\Demo" folder in the
// root show both pages, the demo-now softkey shows the first slide and a key
// ends it; a key sequence recorded from the main menu plays back after the
// auto-active box. Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include "StarterFrames.h"
#include "platform/ProcessC.h"
#include "support/TempRootC.h"

#include <fstream>
#include <regex>

namespace
{
namespace fs = std::filesystem;
using starterframes::ImageT;

class StartupSettingsRun : public ::testing::Test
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
    void expectSame(const std::string& a, const std::string& b) const
    {
        EXPECT_TRUE(frame(a).rgb == frame(b).rgb) << a << " and " << b;
    }
    // The default pools of the root with one status default changed.
    void setStatusDefault(int id, int value)
    {
        const fs::path tables = work / "tables";
        fs::create_directories(tables);
        for (const char* name : {"status.txt", "sysvalues.txt", "factory.txt"})
            fs::copy_file(fs::path(ORLA_SOURCE_DIR) / "resources" / "pools" / name, tables / name,
                          fs::copy_options::overwrite_existing);
        std::string text = starterframes::readText(tables / "status.txt");
        // The row's id, its blanks, then the default.
        const std::regex row("\n(" + std::to_string(id) + " +)-?[0-9]+");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(text, match, row)) << id;
        text = match.prefix().str() + "\n" + match[1].str() + std::to_string(value) + match.suffix().str();
        std::ofstream(tables / "status.txt") << text;
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(30000, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }
    void run(const std::string& script)
    {
        std::ofstream(file("script.txt")) << script;
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                           "--script", file("script.txt")},
                                  {}));
        int code = -1;
        ASSERT_TRUE(starter.wait(180000, code));
        EXPECT_EQ(code, 0) << starterframes::readText(file("out.txt"));
    }

    void TearDown() override
    {
        if (const char* keep = std::getenv("ORLA_KEEP_FRAMES"); keep != nullptr && *keep != 0)
        {
            const fs::path into = fs::path(keep) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
            fs::create_directories(into);
            for (const auto& entry : fs::directory_iterator(work))
                if (entry.path().extension() == ".png")
                    fs::copy_file(entry.path(), into / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
    }

    TempRootC root;
    fs::path work;
};

TEST_F(StartupSettingsRun, TheLanguageChoiceAtStartUpSwitchesToGerman)
{
    setStatusDefault(302, 1);
    const std::string step = "wait 700\n";
    // The list (Deutsch, English) with English selected; up and ENTER.
    std::string script = "wait 3000\n" + shot("list.png") + "key up\n" + step + shot("list-up.png");
    script += "key enter\nwait 2500\n" + std::string(starterframes::PASS_LEVEL) + shot("menu-de.png") + "quit\n";
    run(script);
    expectGolden("list.png", "w46_language_list");
    EXPECT_FALSE(frame("list-up.png").rgb == frame("list.png").rgb) << "the selection moved";
    expectGolden("menu-de.png", "w46_main_menu_german");
}

TEST_F(StartupSettingsRun, StartUpSettingsShowBothPagesTheDemoAndRecordAndPlayAKeySequence)
{
    // A demo folder: one picture (an upper-case extension) and one text.
    const fs::path demo = fs::path(root.root()) / "Internal Memory" / "Demo";
    fs::create_directories(demo);
    fs::copy_file(fs::path(ORLA_RESOURCE_DIR) / "Application Data" / "Instrument_ScrImage.bmp", demo / "A.BMP");
    std::ofstream(demo / "B.txt") << "Orla total station\r\nDemo\r\n";

    const std::string step = "wait 700\n";
    std::string script = "wait 3000\n" + std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    // Tools, start-up settings: both pages.
    script += "key right\n" + step + "key right\n" + step + "key down\n" + step + "key enter\nwait 1500\n";
    script += "key right\n" + step + "key enter\nwait 1500\n" + shot("page1.png");
    script += "key ?\n" + step + shot("page2.png");
    // Demo on, then demo now: the first slide; a key ends it.
    script += "key right\n" + step + shot("demo-on.png") + "key f3\nwait 1500\n" + shot("slide.png");
    script += "key up\nwait 1500\n" + shot("after-demo.png");
    // Record: the box, OK; in the main menu (focus on its first item) two
    // keys right, then ESC ends it (the end box; ESC closes it).
    script += "key ?\n" + step + "key f1\nwait 1000\n" + shot("record-box.png") + "key f4\nwait 1500\n" +
              shot("recording.png") + "key right\n" + step + shot("recorded-one.png") + "key right\n" + step +
              "key esc\n" + step + shot("recorded-end.png") + "key esc\n" + step;
    // Back to the start-up settings (the tools menu keeps its focus on the
    // start-up item); play now: the main menu comes back on its tools item
    // and the two keys right lead over its first item to the second.
    script += "key down\n" + step + shot("on-tools.png") + "key enter\nwait 1500\n" +
              shot("tools.png") + "key enter\nwait 1500\n" + shot("settings-again.png");
    script += "key f2\nwait 1000\n" + shot("play-box.png") + "key f4\nwait 400\n" + shot("auto-active.png") +
              "wait 3000\n" + shot("played.png") + "quit\n";
    run(script);

    expectGolden("page1.png", "w46_startup_page1");
    expectGolden("page2.png", "w46_startup_page2");
    expectGolden("slide.png", "w46_demo_first_slide");
    expectSame("after-demo.png", "demo-on.png");
    expectGolden("record-box.png", "w46_record_box");
    expectGolden("recorded-end.png", "w46_recorded_end");
    expectGolden("auto-active.png", "w46_auto_active");
    expectGolden("played.png", "w46_played_sequence");
    expectSame("played.png", "recorded-one.png");
}
} // namespace
