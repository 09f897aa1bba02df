/*
 * Connects the framework's main menu slot to the menu classes: calls arriving through MainMenuIC
 * are passed on to dialogs, the menu application or free functions, and no menu state is kept
 * here. s_instance remembers the object made by installIfEmpty, so destroyInstance never deletes
 * one that others installed.
 */
#include "app/menus/MainMenuC.h"

#include "app/menus/FncDlgC.h"
#include "app/menus/LvlLplumDlgC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MnuDemoDlgC.h"
#include "app/menus/MenuSettingsDlgC.h"
#include "app/menus/MnuM1DlgC.h"
#include "app/menus/MnuToolsDlgC.h"
#include "app/menus/ProgDlgC.h"
#include "app/menus/ProgramTable.h"
#include "app/menus/UserKeyFunctionsC.h"

MainMenuC* MainMenuC::s_instance = nullptr;

void MainMenuC::installIfEmpty()
{
    // Comes before the slot check, so the user key functions are installed even when another main
    // menu holds the slot.
    UserKeyFunctionsC::installIfEmpty();
    if (MainMenuIC::instance() != nullptr)
        return;
    s_instance = new MainMenuC();
    MainMenuIC::install(s_instance);
}

void MainMenuC::destroyInstance()
{
    deleteDemoHolder();
    UserKeyFunctionsC::destroyInstance();
    if (s_instance == nullptr)
        return;
    // The slot is emptied before the delete so it never points to a freed object; another object
    // in it stays.
    if (MainMenuIC::instance() == s_instance)
        MainMenuIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

void MainMenuC::runLevelDialog()
{
    LvlLplumDlgC dialog;
    dialog.run();
}

ApplicationC* MainMenuC::createMenuApplication()
{
    return new MenuApplC();
}

bool MainMenuC::isMenuApplication(const ApplicationC* application) const
{
    // A null application fails the cast too and answers false.
    return dynamic_cast<const MenuApplC*>(application) != nullptr;
}

DialogAdgC* MainMenuC::createMainMenuDialog()
{
    return new MnuM1DlgC();
}

void MainMenuC::resetMenuStateWord(ApplicationC& menu)
{
    if (auto* application = dynamic_cast<MenuApplC*>(&menu))
        application->setMenuPosition(0);
}

void MainMenuC::resetToolsMenuState()
{
    MnuToolsDlgC::resetSavedState();
}

void MainMenuC::resetSettingsMenuState()
{
    MenuSettingsDlgC::resetSavedState();
}

void MainMenuC::resetFncMenuState()
{
    clearSavedFncMenuState();
}

void MainMenuC::resetProgramsMenuState()
{
    ProgDlgC::resetSavedState();
}

bool MainMenuC::isProgramAvailable(std::int32_t programId)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::isProgramAvailable(programId);
}

bool MainMenuC::isDemoSlideShowRunning()
{
    return isDemoRunning();
}

void MainMenuC::forgetDemoSlideShow()
{
    clearDemoMode();
}

bool MainMenuC::startDemoSlideShow(std::int32_t show, bool reload)
{
    return startDemo(show, reload);
}
