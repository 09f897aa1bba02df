// The real instrument, headless, on a fresh root (colour display): FNC in
// the main menu opens the function-key menu on its two pages, the page key
// turns them, ESC closes it; delete last record from the main menu refuses
// with box 3120; the laser pointer shows its box; the level item opens the
// level dialog. A root whose user key 1 holds the laser pointer (status 204
// = 3) switches it from the main menu; the light on user key 2 only beeps
// on a colour display. Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <map>

namespace
{
class FncMenuRun : public starterframes::StarterRunC
{
};

// The function-key menu (4000) and the boxes of its items.
constexpr int FNCRUN_FNC_MENU = 4000;
constexpr int FNCRUN_MAIN_MENU = starterframes::MAIN_MENU;

TEST_F(FncMenuRun, FncOpensTheMenuItsPagesTurnAndItsItemsRun)
{
    std::string script = std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    // FNC: the first page; the page key: the second and back; ESC closes.
    script += key("f6", FNCRUN_FNC_MENU) + shot("fnc1.png") + key("?", FNCRUN_FNC_MENU) + shot("fnc2.png") + key("?", FNCRUN_FNC_MENU) +
              shot("fnc1again.png") + key("esc", FNCRUN_MAIN_MENU) + shot("closed.png");
    // Delete last record (third button) from the main menu: box 3120; it
    // closes after 1.6 s and the menu with it.
    script += key("f6", FNCRUN_FNC_MENU) + key("right", FNCRUN_FNC_MENU) + key("right", FNCRUN_FNC_MENU) + key("enter", 3120) +
              shot("delete-last.png") + "waitdialog 800\n" + shot("after-delete.png");
    // The laser pointer (fourth): its box (5940), then the menu closes.
    script += key("f6", FNCRUN_FNC_MENU) + key("right", FNCRUN_FNC_MENU) + key("enter", 5940) + shot("laser.png") +
              "waitdialog 800\n" + shot("after-laser.png");
    // The level (second): the level dialog; its OK closes it and the menu.
    script += key("f6", FNCRUN_FNC_MENU) + key("left", FNCRUN_FNC_MENU) + key("left", FNCRUN_FNC_MENU) + shot("on-level.png") +
              key("enter", starterframes::LEVEL_DIALOG) + shot("level.png") + key("f4", FNCRUN_MAIN_MENU) +
              shot("after-level.png");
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
    // The laser's boxes: 5940 on, 5950 off; each closes by itself.
    std::string script = std::string(starterframes::PASS_LEVEL) + shot("menu.png");
    script += key("f7", 5940) + shot("on.png") + "waitdialog 800\n" + shot("after-on.png");
    script += key("f7", 5950) + shot("off.png") + "waitdialog 800\n" + shot("after-off.png");
    script += key("f8", FNCRUN_MAIN_MENU) + shot("light.png");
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
