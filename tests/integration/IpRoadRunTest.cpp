// The real instrument, headless, with a road of four intersection points
// stored as principal points in the fixed-point job of the default job's
// name: Programs -> the intersection-point road (page 1, below the survey)
// opens its set-up (2400, titled with the program's name), the set-up's
// start the main menu (31100); its edit menu (31110) and layout menu
// (31126) open and ESC brings the main menu back; the road files show the
// notice 31322, which closes by itself, and leave the main menu (their
// dialog is not in the program yet); ESC goes back to the set-up, where ESC
// asks 31309: its second button stays, its first ends the program on the
// programs menu. A second run switches the records to the serial interface
// on the set-up (status 76; the main menu opens no program while it is
// set): the set-up's start shows the information box and the set-up stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
class IpRoadRun : public starterframes::StarterRunC
{
protected:
    // Start, IP 2 (spiral, curve, spiral turning right), IP 3 (the same
    // turning left), end: name, kind, easting, northing, radius, number.
    void storeRoad()
    {
        const std::vector<std::string> points = {
            "0.000",   "0", "1000.0000", "5000.0000", "99999999.999",  "1",
            "100.000", "2", "1050.0000", "5086.6025", "99999999.999",  "2",
            "140.000", "1", "1070.9105", "5120.6883", "250.000",       "2",
            "200.000", "2", "1110.5404", "5165.5461", "250.000",       "2",
            "240.000", "0", "1141.7882", "5190.4994", "99999999.999",  "2",
            "320.000", "2", "1205.6104", "5238.7356", "-99999999.999", "3",
            "350.000", "1", "1229.0782", "5257.4122", "-200.000",      "3",
            "400.000", "2", "1262.0963", "5294.7860", "-200.000",      "3",
            "430.000", "0", "1277.7371", "5320.3773", "99999999.999",  "3",
            "490.000", "3", "1307.7371", "5372.3389", "99999999.999",  "4",
        };
        std::vector<std::string> arguments = {"principal", root.root()};
        arguments.insert(arguments.end(), points.begin(), points.end());
        jobTool(arguments);
    }
    // Boot, Programs, one down from the survey: the set-up.
    static std::string toSetup()
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("down", PROGRAMS_MENU) +
               key("enter", SETUP_PANEL);
    }
    static constexpr int MAIN_MENU = 31100;
    static constexpr int EDIT_MENU = 31110;
    static constexpr int LAYOUT_MENU = 31126;
    static constexpr int EXIT_QUESTION = 31309;
    static constexpr int FILES_NOTICE = 31322;
    static constexpr int SERIAL_INFO = 6250;
};

TEST_F(IpRoadRun, TheProgramOpensFromThePageOneMenuAndMovesBetweenItsMenus)
{
    storeRoad();
    std::string script = toSetup() + shot("setup.png");
    script += key("f4", MAIN_MENU) + shot("main.png");
    script += key("f1", EDIT_MENU) + shot("edit.png") + key("esc", MAIN_MENU);
    script += key("f2", LAYOUT_MENU) + shot("layout.png") + key("esc", MAIN_MENU) + shot("main-again.png");
    // The road files: the notice closes by itself; the menu stays.
    script += key("f3", FILES_NOTICE) + shotNow("notice.png") + "waitdialog " + std::to_string(MAIN_MENU) + "\n" +
              shot("after-files.png");
    // Back to the set-up; ESC there asks; "No" (F2) stays, "Yes" ends.
    script += key("esc", SETUP_PANEL) + key("esc", EXIT_QUESTION) + shot("exit.png") + key("f2", SETUP_PANEL) +
              shot("setup-again.png");
    script += key("esc", EXIT_QUESTION) + key("f1", PROGRAMS_MENU) + shot("programs.png") + "quit\n";
    run(script);

    expectGolden("setup.png", "w53_iproad_setup");
    expectGolden("main.png", "w53_iproad_main_menu");
    expectGolden("edit.png", "w53_iproad_edit_menu");
    expectGolden("layout.png", "w53_iproad_layout_menu");
    expectGolden("notice.png", "w53_iproad_files_notice");
    expectGolden("exit.png", "w53_iproad_exit_question");
    expectSame("main-again.png", "main.png");
    expectSame("after-files.png", "main.png");
    EXPECT_FALSE(same("setup-again.png", "exit.png"));
}

TEST_F(IpRoadRun, RecordsToTheSerialInterfaceKeepTheSetup)
{
    storeRoad();
    std::string script = toSetup() + shot("setup.png") + "status 76 1\n";
    script += key("f4", SERIAL_INFO) + shot("info.png") + key("f4", SETUP_PANEL) + shot("setup-again.png");
    script += "status 76 0\nquit\n";
    run(script);
    EXPECT_FALSE(same("info.png", "setup.png"));
}

} // namespace
