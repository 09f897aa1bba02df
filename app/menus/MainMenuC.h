#pragma once
#include <cstdint>

#include "app/framework/MainMenuIC.h"

// The main menu as the main object and the screen saver reach it. So far it
// runs the level dialog; the menu application, its dialogs and the demo show
// come with the main menu and answer none until then.
class MainMenuC : public MainMenuIC
{
public:
    // Installs one when the slot is empty (tests may have their own).
    static void installIfEmpty();
    static void destroyInstance();

    ApplicationC* createMenuApplication() override { return nullptr; }
    bool isMenuApplication(const ApplicationC*) const override { return false; }
    DialogAdgC* createMainMenuDialog() override { return nullptr; }
    void resetMenuStateWord(ApplicationC&) override {}
    void resetToolsMenuState() override {}
    void resetSettingsMenuState() override {}
    void resetFncMenuState() override {}
    void resetProgramsMenuState() override {}
    void runLevelDialog() override;
    // Every program counts as available, as without a main menu.
    bool isProgramAvailable(std::int32_t) override { return true; }
    bool isDemoSlideShowRunning() override { return false; }
    void forgetDemoSlideShow() override {}
    bool startDemoSlideShow(std::int32_t, bool) override { return false; }

private:
    static MainMenuC* s_instance;
};
