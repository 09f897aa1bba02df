#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;
class DialogAdgC;

// The main menu, its menu dialogs, the level dialog and the demo slide show
// as the main object and the screen saver use them. Installed by the main
// menu; without it the instrument runs with an empty application stack.
class MainMenuIC
{
public:
    static constexpr std::int16_t MAIN_MENU_DIALOG = 800;

    virtual ~MainMenuIC() = default;
    // A new main-menu application (owned by the caller); its start runs the
    // start-up checks and opens the main menu.
    virtual ApplicationC* createMenuApplication() = 0;
    virtual bool isMenuApplication(const ApplicationC* application) const = 0;
    // A new main menu dialog (800), owned by the caller.
    virtual DialogAdgC* createMainMenuDialog() = 0;
    // Sets the menu application's state word to 0.
    virtual void resetMenuStateWord(ApplicationC& menu) = 0;
    // Each menu dialog forgets its saved widget state and opens at its first
    // entry again.
    virtual void resetToolsMenuState() = 0;
    virtual void resetSettingsMenuState() = 0;
    virtual void resetFncMenuState() = 0;
    virtual void resetProgramsMenuState() = 0;
    // Runs the level bubble and laser plummet dialog modally.
    virtual void runLevelDialog() = 0;
    virtual bool isProgramAvailable(std::int32_t programId) = 0;
    // The demo slide show that serves as the screen saver.
    virtual bool isDemoSlideShowRunning() = 0;
    virtual void forgetDemoSlideShow() = 0;
    // Runs the show modally; false when it has no slides.
    virtual bool startDemoSlideShow(std::int32_t show, bool reload) = 0;

    DUNV_PROVIDER_SLOT(MainMenuIC)
};
