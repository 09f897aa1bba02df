#pragma once
#include <cstdint>

#include "app/framework/MainMenuIC.h"

// The main menu as the main object and the screen saver reach it: the menu
// application, the main menu dialog, the saved states of the menus and the
// level dialog, with it the quick functions of the user keys, and the slide
// show the screen saver runs.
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
    bool isDemoSlideShowRunning() override;
    void forgetDemoSlideShow() override;
    bool startDemoSlideShow(std::int32_t show, bool reload) override;

private:
    static MainMenuC* s_instance;
};
