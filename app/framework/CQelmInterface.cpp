#include "app/framework/CQelmInterface.h"

#include "app/adgets/EventQueueC.h"
#include "app/adgets/editors/EditingServicesC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/LanguageDescT.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/MainMenuIC.h"
#include "app/framework/TamselC.h"
#include "app/graphics/GraphicsServicesC.h"
#include "app/menus/MainMenuC.h"
#include "app/settings/SettingsCacheC.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/SetupServicesC.h"
#include "app/services/CommonServicesC.h"
#include "app/services/SystemMsgBoxesC.h"

bool CQelmInterface::Init()
{
    // The main object draws through the graphics services from its first
    // pass; the display context itself is opened on first use, after the
    // language (and so its fonts) is loaded.
    GraphicsServicesC::installIfEmpty();
    // Editing and the status bar's entry-mode icon.
    EditingServicesC::installIfEmpty();
    // Events put back by widgets, boxes and the status bar.
    EventQueueC::installIfEmpty();
    // The boxes the main object and waiting boxes raise for device messages.
    SystemMsgBoxesC::installIfEmpty();
    // Prism, tilt state and the shared token for the main object.
    CommonServicesC::installIfEmpty();
    // The level dialog for the compensator icon and device message 4.
    MainMenuC::installIfEmpty();
    // The field programs: the survey and its check tie.
    FieldProgramsC::installIfEmpty();
    // The set-up applications of the program set-up panel.
    SetupServicesC::installIfEmpty();
    return LoadLanguageDescForTarget();
}

bool CQelmInterface::LoadLanguageDescForTarget()
{
    return LanguageManagerC::getInstance()->loadSelectedLanguage();
}

bool CQelmInterface::LoadLanguageDesc(const char16_t* path)
{
    LanguageDescT key;
    LanguageDescT found;
    key.id = -1;
    found.id = -1;
    if (path == nullptr)
        return false;
    char narrow[LanguageDescT::PATH_SIZE] = {};
    unsigned length = 0;
    for (; path[length] != 0; ++length)
    {
        // A path that does not fit is not the path of any known file.
        if (path[length] >= 256 || length + 1 >= LanguageDescT::PATH_SIZE)
            return false;
        narrow[length] = static_cast<char>(path[length]);
    }
    key.setPath(narrow);
    LanguageManagerC* manager = LanguageManagerC::getInstance();
    if (!manager->findLanguage(key, found, true))
        return false;
    if (!manager->setCurrentLanguage(found))
        return false;
    return manager->loadSelectedLanguage();
}

bool CQelmInterface::Start()
{
    return TamselC::getInstance()->run() == 0;
}

bool CQelmInterface::Stop()
{
    return true;
}

bool CQelmInterface::Cleanup()
{
    EditingServicesC::destroyInstance();
    SystemMsgBoxesC::destroyInstance();
    CommonServicesC::destroyInstance();
    MainMenuC::destroyInstance();
    FieldProgramsC::destroyInstance();
    SetupServicesC::destroyInstance();
    // The start-up record lives as long as the process.
    SettingsCacheC::destroyInstance();
    EventQueueC::destroyInstance();
    // The display context's fonts come from the language data freed below.
    GraphicsServicesC::destroyInstance();
    LanguageManagerC::destroyInstance();
    return true;
}

std::int16_t CQelmInterface::GetDialogId()
{
    return getCurrentDialogId();
}

void CQelmInterface::SetDialogId(std::int16_t id)
{
    setCurrentDialogId(id);
}

bool CQelmInterface::IsMainMenuActive()
{
    TamselC* main = TamselC::getInstance();
    ApplicationC* top = main->getTopApplication();
    DialogAdgC* dialog = top != nullptr ? top->getTopDialog() : nullptr;
    return dialog != nullptr && dialog->getId() == MainMenuIC::MAIN_MENU_DIALOG;
}
