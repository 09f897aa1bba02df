// The real instrument, headless, on a fresh root: the start-up passes the
// level dialog (status 173 is 1 by default) and shows the main menu; the
// arrows move the focus, the programs menu turns its three colour pages with
// the page key, the survey opens behind its set-up panel, the panel's start
// (F4) shows the survey dialog, ESC there brings the panel back (now with job,
// station and orientation set) and ESC on the panel ends it, the second
// traverse opens its menu and ends after its question, the settings and tools menus open and ESC brings back the
// main menu on the same button; ESC and "No" leave the menu as it was, "Yes"
// hides the window, and a second start of the starter shows it again.
// Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
constexpr int MENURUN_TRAVERSE_PANEL = 17000;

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
    // The second traverse (below the survey, two to the right) opens its
    // menu; ESC asks (6320), yes ends it, back on the same icon.
    script += key("down", MENURUN_PROGRAMS) + key("right", MENURUN_PROGRAMS) + key("right", MENURUN_PROGRAMS) +
              shot("on-second-traverse.png") + key("enter", 31000) + shot("second-traverse.png") +
              key("esc", 6320) + key("f1", MENURUN_PROGRAMS) + shot("after-box.png");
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
    expectGolden("second-traverse.png", "w154_programs_second_traverse_menu");
    expectSame("after-box.png", "on-second-traverse.png");
    expectSame("back-from-programs.png", "menu.png");
    expectGolden("settings.png", "w45_settings_menu");
    expectSame("back-from-settings.png", "on-settings.png");
    expectGolden("tools.png", "w45_tools_menu");
    expectSame("back-from-tools.png", "on-tools.png");
    expectSame("after-no.png", "on-tools.png");
}
// Page 3 of the colour programs menu holds COGO, point projection, road 2D,
// road 3D, the traverse and the reference plane. Each starts: the
// traverse's begin panel, the set-up of road 2D, road 3D and the reference
// plane, and ESC there brings the menu back on the same icon. Road 2D's
// start opened the current job, so the later panels name it. The page key after page 3 shows page 1.
TEST_F(MainMenuRun, PageThreeHoldsTheRoadsTheTraverseAndTheReferencePlane)
{
    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("enter", MENURUN_PROGRAMS) + shot("page1.png") + key("?", MENURUN_PROGRAMS) +
              key("?", MENURUN_PROGRAMS) + shot("page3.png");
    // Point projection, then road 2D (top right), road 3D (below, left),
    // the traverse and the reference plane.
    script += key("right", MENURUN_PROGRAMS);
    // Each program's first dialog and its golden frame.
    struct ProgramT
    {
        const char* name;
        int dialog;
        const char* golden;
    };
    const ProgramT programs[] = {
        {"road2d", 2400, "w172_road2d_setup"},
        {"road3d", 2400, "w172_programs_road3d_setup"},
        {"traverse", MENURUN_TRAVERSE_PANEL, "w150_programs_traverse_panel"},
        {"refplane", 2400, "w155_refplane_setup"},
    };
    for (const ProgramT& p : programs)
    {
        const std::string name = p.name;
        script += key("right", MENURUN_PROGRAMS) + shot("on-" + name + ".png") + key("enter", p.dialog) +
                  shot(name + ".png") + key("esc", MENURUN_PROGRAMS) + shot("after-" + name + ".png");
    }
    script += key("?", MENURUN_PROGRAMS) + shot("page1again.png") + "key esc\nwaitdialog " +
              std::to_string(MENURUN_MAIN_MENU) + "\n" + "quit\n";
    std::ofstream(file("page3.txt")) << script;

    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("page3.txt")},
                              {}));
    int code = -1;
    ASSERT_TRUE(starter.wait(90000, code));
    const std::string out = starterframes::readText(file("out.txt"));
    ASSERT_EQ(code, 0) << out;

    expectGolden("page3.png", "w45_programs_page3");
    std::vector<std::string> seen;
    for (const ProgramT& p : programs)
    {
        const std::string name = p.name;
        const std::string on = "on-" + name + ".png";
        // Each step moved the focus to another icon of the same page.
        for (const std::string& earlier : seen)
            EXPECT_FALSE(frame(on).rgb == frame(earlier).rgb) << on << " looks like " << earlier;
        seen.push_back(on);
        expectGolden(name + ".png", p.golden);
        expectSame("after-" + name + ".png", on);
    }
    expectSame("page1again.png", "page1.png");
}
} // namespace
