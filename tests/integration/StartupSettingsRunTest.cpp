// The real instrument, headless: the language choice at start-up (status 302
// on, English and German installed) chooses German with the arrow keys and
// ENTER (and shows the programs menu in German); the tools menu's start-up settings with a "\Demo" folder in the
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

// The dialogs of the runs.
constexpr int STARTUPRUN_LANGUAGE_LIST = 680;
constexpr int STARTUPRUN_MAIN_MENU = starterframes::MAIN_MENU;
constexpr int STARTUPRUN_PROGRAMS = 2500;
constexpr int STARTUPRUN_TOOLS_MENU = 1170;
constexpr int STARTUPRUN_STARTUP_SETTINGS = 1600;
constexpr int STARTUPRUN_DEMO_SLIDE = 1450;

TEST_F(StartupSettingsRun, TheLanguageChoiceAtStartUpSwitchesToGerman)
{
    setDefaultStatus({{302, 1}});
    // The list (Deutsch, English) with English selected; up and ENTER.
    std::string script = "waitdialog 680\n" + shot("list.png") + key("up", STARTUPRUN_LANGUAGE_LIST) + shot("list-up.png");
    script += "key enter\n" + std::string(starterframes::PASS_LEVEL) + shot("menu-de.png");
    // The programs menu's second page in German: the reference programs' captions fit and differ.
    script += key("enter", STARTUPRUN_PROGRAMS) + key("?", STARTUPRUN_PROGRAMS) + shot("programs-de.png") + "quit\n";
    run(script);
    expectGolden("list.png", "w46_language_list");
    EXPECT_FALSE(frame("list-up.png").rgb == frame("list.png").rgb) << "the selection moved";
    expectGolden("menu-de.png", "w46_main_menu_german");
    expectGolden("programs-de.png", "w46_programs_page2_german");
}

TEST_F(StartupSettingsRun, StartUpSettingsShowBothPagesTheDemoAndRecordAndPlayAKeySequence)
{
    // A demo folder: one picture (an upper-case extension) and one text.
    const fs::path demo = fs::path(root.root()) / "Internal Memory" / "Demo";
    fs::create_directories(demo);
    fs::copy_file(fs::path(ORLA_RESOURCE_DIR) / "Application Data" / "Instrument_ScrImage.bmp", demo / "A.BMP");
    std::ofstream(demo / "B.txt") << "Orla total station\r\nDemo\r\n";

    std::string script = std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    // Tools, start-up settings: both pages.
    script += key("right", STARTUPRUN_MAIN_MENU) + key("right", STARTUPRUN_MAIN_MENU) + key("down", STARTUPRUN_MAIN_MENU) + key("enter", STARTUPRUN_TOOLS_MENU);
    script += key("right", STARTUPRUN_TOOLS_MENU) + key("enter", STARTUPRUN_STARTUP_SETTINGS) + shot("page1.png");
    script += key("?", STARTUPRUN_STARTUP_SETTINGS) + shot("page2.png");
    // Demo on, then demo now: the first slide; a key ends it.
    script += key("right", STARTUPRUN_STARTUP_SETTINGS) + shot("demo-on.png") + key("f3", STARTUPRUN_DEMO_SLIDE) + shot("slide.png");
    script += key("up", STARTUPRUN_STARTUP_SETTINGS) + shot("after-demo.png");
    // Record: the box (1670), OK; in the main menu (focus on its first item)
    // two keys right, then ESC ends it (the end box 6355; ESC closes it).
    script += key("?", STARTUPRUN_STARTUP_SETTINGS) + key("f1", 1670) + shot("record-box.png") + key("f4", STARTUPRUN_MAIN_MENU) +
              shot("recording.png") + key("right", STARTUPRUN_MAIN_MENU) + shot("recorded-one.png") + key("right", STARTUPRUN_MAIN_MENU) +
              key("esc", 6355) + shot("recorded-end.png") + key("esc", STARTUPRUN_MAIN_MENU);
    // Back to the start-up settings (the tools menu keeps its focus on the
    // start-up item); play now: the main menu comes back on its tools item
    // and the two keys right lead over its first item to the second.
    script += key("down", STARTUPRUN_MAIN_MENU) + shot("on-tools.png") + key("enter", STARTUPRUN_TOOLS_MENU) + shot("tools.png") +
              key("enter", STARTUPRUN_STARTUP_SETTINGS) + shot("settings-again.png");
    // The play box (1680), OK: the auto-active box (6350) closes by itself,
    // then the main menu plays the keys back, 500 ms apart (the playback's
    // own spacing): real time.
    script += key("f2", 1680) + shot("play-box.png") + key("f4", 6350) + shot("auto-active.png") +
              "waitdialog 800\nwait 1500\n" + shot("played.png") + "quit\n";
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
