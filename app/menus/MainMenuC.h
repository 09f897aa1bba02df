#pragma once
#include <cstdint>

#include "app/framework/MainMenuIC.h"

// The main menu as the main object and the screen saver reach it: the menu
// application, the main menu dialog, the saved states of the menus and the
// level dialog, and with it the quick functions of the user keys. The demo show comes with the start-up settings and answers
// none until then.
class MainMenuC : public MainMenuIC
{
public:
    // Installs one when the slot is empty (tests may have their own).
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* createMenuApplication() override;
    bool isMenuApplication(const ApplicationC* application) const override;
    DialogAdgC* createMainMenuDialog() override;
    // The main menu's focus goes back to its first position.
    void resetMenuStateWord(ApplicationC& menu) override;
    void resetToolsMenuState() override;
    void resetSettingsMenuState() override;
    void resetFncMenuState() override;
    void resetProgramsMenuState() override;
    void runLevelDialog() override;
    bool isProgramAvailable(std::int32_t programId) override;
    bool isDemoSlideShowRunning() override { return false; }
    void forgetDemoSlideShow() override {}
    bool startDemoSlideShow(std::int32_t, bool) override { return false; }

private:
    static MainMenuC* s_instance;
};
