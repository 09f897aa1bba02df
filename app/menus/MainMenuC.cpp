#include "app/menus/MainMenuC.h"

#include "app/menus/LvlLplumDlgC.h"

MainMenuC* MainMenuC::s_instance = nullptr;

void MainMenuC::installIfEmpty()
{
    if (MainMenuIC::instance() != nullptr)
        return;
    s_instance = new MainMenuC();
    MainMenuIC::install(s_instance);
}

void MainMenuC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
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
