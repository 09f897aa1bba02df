// The real instrument, headless, on a fresh root: the start-up passes the
// level dialog (status 173 is 1 by default) and shows the main menu; the
// arrows move the focus, the programs menu turns its three colour pages with
// the page key, the survey opens behind its set-up panel, the panel's start
// (F4) shows the survey dialog, ESC there brings the panel back (now with job,
// station and orientation set) and ESC on the panel ends it, a program not built in shows the "not available" box and
// starts nothing, the settings and tools menus open and ESC brings back the
// main menu on the same button; ESC and "No" leave the menu as it was, "Yes"
// hides the window, and a second start of the starter shows it again.
// Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"
#include "platform/ProcessC.h"

namespace
{
class MainMenuRun : public starterframes::StarterRunC
{
};

// The dialogs of the run.
constexpr int MENURUN_MAIN_MENU = starterframes::MAIN_MENU;
constexpr int MENURUN_PROGRAMS = 2500;
constexpr int MENURUN_SETUP_PANEL = 2400;
constexpr int MENURUN_SURVEY = 2600;
constexpr int MENURUN_SETTINGS = 1150;
constexpr int MENURUN_TOOLS = 1170;
constexpr int MENURUN_EXIT_QUESTION = 21400;

TEST_F(MainMenuRun, TheStartUpReachesTheMainMenuAndItsMenusOpenAndCloseOnTheSameButton)
{
    std::string script = std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    // Focus: right to data management, left back to programs.
    script += key("right", MENURUN_MAIN_MENU) + shot("right.png") + key("left", MENURUN_MAIN_MENU) + shot("left.png");
    // Programs: three pages, the page key after the third shows the first.
    script += key("enter", MENURUN_PROGRAMS) + shot("page1.png") + key("?", MENURUN_PROGRAMS) + shot("page2.png") +
              key("?", MENURUN_PROGRAMS) + shot("page3.png") + key("?", MENURUN_PROGRAMS) + shot("page1again.png");
    // Survey opens its set-up panel; its start (F4) the survey dialog; ESC
    // back to the panel, ESC there ends the program, back on the same button.
    script += key("enter", MENURUN_SETUP_PANEL) + shot("setup.png") + key("f4", MENURUN_SURVEY) + shot("survey.png") +
              key("esc", MENURUN_SETUP_PANEL) + shot("setup-again.png") + key("esc", MENURUN_PROGRAMS) + shot("after-survey.png");
    // The IP road (below the survey) is not built in: the box (6755),
    // nothing started; it closes by itself.
    script += key("down", MENURUN_PROGRAMS) + shot("on-iproad.png") + key("enter", 6755) + shot("iproad.png") +
              "waitdialog 2500\n" + shot("after-box.png");
    script += key("esc", MENURUN_MAIN_MENU) + shot("back-from-programs.png");
    // Settings, ESC back to the settings button.
    script += key("right", MENURUN_MAIN_MENU) + key("right", MENURUN_MAIN_MENU) + shot("on-settings.png") + key("enter", MENURUN_SETTINGS) +
              shot("settings.png") + key("esc", MENURUN_MAIN_MENU) + shot("back-from-settings.png");
    // Tools, ESC back to the tools button.
    script += key("down", MENURUN_MAIN_MENU) + shot("on-tools.png") + key("enter", MENURUN_TOOLS) + shot("tools.png") +
              key("esc", MENURUN_MAIN_MENU) + shot("back-from-tools.png");
    // ESC and "No": the menu as it was. ESC and "Yes": the window hides,
    // and the instrument runs on until a second start has shown it again.
    script += key("esc", MENURUN_EXIT_QUESTION) + shot("exit-question.png") + key("f4", MENURUN_MAIN_MENU) + shot("after-no.png");
    script += key("esc", MENURUN_EXIT_QUESTION) + "key f1\nwaittrace \"starter: window shown\"\n";
    std::ofstream(file("menu.txt")) << script;

    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("menu.txt")},
                              {"ORLA_STARTER_TRACE=1"}));
    // Once hidden, a second start shows the window again.
    EXPECT_TRUE(starterframes::waitForText(file("out.txt"), "starter: window hidden", 90000));
    plat::ProcessC second;
    second.setOutputFile(file("second.txt"));
    ASSERT_TRUE(second.start(starterframes::STARTER, {"--root", root.root()}, {}));
    int secondCode = -1;
    ASSERT_TRUE(second.wait(30000, secondCode));
    EXPECT_EQ(secondCode, 0) << starterframes::readText(file("second.txt"));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("out.txt"));
    EXPECT_EQ(code, 0) << out;
    const std::size_t hidden = out.find("starter: window hidden");
    ASSERT_NE(hidden, std::string::npos) << out;
    EXPECT_NE(out.find("starter: window shown", hidden), std::string::npos) << out;

    expectGolden("menu.png", "w45_main_menu");
    EXPECT_FALSE(frame("right.png").rgb == frame("menu.png").rgb) << "the focus moved";
    expectSame("left.png", "menu.png");
    expectGolden("page1.png", "w45_programs_page1");
    expectGolden("page3.png", "w45_programs_page3");
    // Page 2 holds the two reference programs: each caption fits and differs.
    expectGolden("page2.png", "w45_programs_page2");
    expectSame("page1again.png", "page1.png");
    expectGolden("setup.png", "w50_setup_panel_from_programs");
    expectGolden("survey.png", "w50_survey_from_programs");
    expectGolden("setup-again.png", "w50_setup_panel_after_survey");
    expectSame("after-survey.png", "page1.png");
    expectGolden("iproad.png", "w51_not_available_ip_road");
    expectSame("after-box.png", "on-iproad.png");
    expectSame("back-from-programs.png", "menu.png");
    expectGolden("settings.png", "w45_settings_menu");
    expectSame("back-from-settings.png", "on-settings.png");
    expectGolden("tools.png", "w45_tools_menu");
    expectSame("back-from-tools.png", "on-tools.png");
    expectSame("after-no.png", "on-tools.png");
}
} // namespace
