#include "app/assembly/CQelmInterface.h"

#include "app/assembly/ProviderAssemblyC.h"
#include "app/framework/ApplicationC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/EventSource.h"
#include "app/framework/LanguageDescT.h"
#include "app/framework/LanguageManagerC.h"
#include "app/framework/MainMenuIC.h"
#include "app/framework/TamselC.h"

bool CQelmInterface::Init()
{
    // A restore a power cut interrupted is completed (or discarded) before
    // anything reads the files and statuses it replaces: the language, the
    // statuses the providers read, the jobs.
    ProviderAssemblyC::completeInterruptedRestore();
    ProviderAssemblyC::installAll();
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
    ProviderAssemblyC::removeAll();
    LanguageManagerC::destroyInstance();
    return true;
}

std::int16_t CQelmInterface::GetDialogId()
{
    return getCurrentDialogId();
}

std::int16_t CQelmInterface::GetInputDialogId(std::uint64_t* inputsTaken)
{
    return getInputDialogId(inputsTaken);
}

bool CQelmInterface::IsWaitingForInput(std::uint64_t* waitsBegun)
{
    return isWaitingForInput(waitsBegun);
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
