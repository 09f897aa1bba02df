// The real instrument, headless: the language choice at start-up (status 302
// on, English and German installed) chooses German with the arrow keys and
// ENTER; the tools menu's start-up settings with a "\Demo" folder in the
// root show both pages, the demo-now softkey shows the first slide and a key
// ends it; a key sequence recorded from the main menu plays back after the
// auto-active box. Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <fstream>

namespace
{
namespace fs = std::filesystem;

class StartupSettingsRun : public starterframes::StarterRunC
{
};

TEST_F(StartupSettingsRun, TheLanguageChoiceAtStartUpSwitchesToGerman)
{
    setDefaultStatus({{302, 1}});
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
