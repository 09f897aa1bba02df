/*
 * Shows the upload menu and turns a choice into the command that leads on. Both items and both
 * softkeys send the one shared command, which filterCommand() traces to its sender and hands to
 * onFirmware() or onLanguage(). Each waits for the stick, searches the upload folder and sets the
 * application's transfer mode only after a package was found. The command they return replaces the
 * one deleted in filterCommand().
 */
#include "app/settings/FWUploadMainDlgC.h"

#include <vector>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FileManagerIC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/USBXFoundDlgC.h"
#include "app/settings/FWULangDlgC.h"
#include "app/settings/FWUVersionXMbxC.h"
#include "app/settings/FWUXFirmwareMbxC.h"
#include "app/settings/FWUXLanguageMbxC.h"
#include "app/settings/FWUploadApplC.h"
#include "app/upload/FwuPackageScan.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"

namespace
{
constexpr std::uint8_t FWUMAIN_USE_TYPE = 1;
constexpr std::uint16_t FWUMAIN_OTHER_VERSION_TYPE = 618;
} // namespace

FWUploadMainDlgC::FWUploadMainDlgC(FWUploadApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, DIALOG_ID),
      m_firmwareItem(new AutoNumTextAdgC(FIRMWARE_ITEM, &m_command)),
      m_languageItem(new AutoNumTextAdgC(LANGUAGE_ITEM, &m_command)), m_softkeys(new SoftkeysAdgC(SOFTKEYS)),
      m_application(application)
{
    m_softkeys->addSoftkey(SOFTKEY_FIRMWARE, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_LANGUAGES, &m_command);
}

FWUploadMainDlgC::~FWUploadMainDlgC()
{
    hide();
    delete m_softkeys;
    delete m_languageItem;
    delete m_firmwareItem;
}

bool FWUploadMainDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_firmwareItem->isUsable() && m_languageItem->isUsable() &&
           m_softkeys->isUsable();
}

void FWUploadMainDlgC::activate()
{
    // The folder the packages are looked for in exists on every stick the
    // instrument has seen.
    const std::u16string folder = fwu::uploadFolder();
    if (devFileExistExInf(folder.c_str()) != 0)
        devMakeDir(folder.c_str());
    UserDialogAdgC::activate();
}

bool FWUploadMainDlgC::waitForStick()
{
    // Zero means that the stick's folder is there; the box comes back after each answer of 1 until
    // it is, and another answer ends the wait.
    while (devHasExtMemFolder() != 0)
    {
        USBXFoundDlgC box;
        if (box.run() != 1)
            return false;
    }
    return true;
}

bool FWUploadMainDlgC::findFirmwarePackage(const std::u16string& folder)
{
    for (const std::u16string& path : fwu::packageFiles(folder))
    {
        LDR::LogObjHdrT header;
        std::vector<LDR::CommonPhyHdrT> objects;
        if (fwu::readHeaders(path, header, objects) && header.usObjType == 383)
            return true;
    }
    return false;
}

// A file for another version only sets the result to 0 and the scan goes on, since a usable
// package later in the folder must win: a lone object of type 618 followed by a usable file gives
// 1, the lone object alone 0, and a folder of unreadable files -1.
int FWUploadMainDlgC::findLanguagePackages(const std::u16string& folder)
{
    int result = -1;
    for (const std::u16string& path : fwu::packageFiles(folder))
    {
        LDR::LogObjHdrT header;
        std::vector<LDR::CommonPhyHdrT> objects;
        if (!fwu::readHeaders(path, header, objects))
            continue;
        if (objects.size() == 1 && objects.front().usObjType == FWUMAIN_OTHER_VERSION_TYPE)
            result = 0;
        if (fwu::isUsablePackage(header))
            return 1;
    }
    return result;
}

CommandC* FWUploadMainDlgC::onFirmware()
{
    if (!waitForStick())
        return new NopCmdC();
    if (!findFirmwarePackage(fwu::uploadFolder()))
    {
        FWUXFirmwareMbxC box;
        box.run();
        return new NopCmdC();
    }
    countProgramUse(FWUMAIN_USE_TYPE);
    // The mode is set before the file manager is created and taken back if there is none; left at
    // firmware, the next start of the upload would open the package list instead of the menu.
    FWUploadApplC::setTransferMode(FWUploadApplC::MODE_FIRMWARE);
    FileManagerIC* manager = FileManagerIC::instance();
    ApplicationC* browser = manager != nullptr ? manager->createFileManagerAppl(FILE_MANAGER_VIEW_MODE) : nullptr;
    // Without a file manager nothing is being picked: the menu stays.
    if (browser == nullptr)
        FWUploadApplC::setTransferMode(FWUploadApplC::MODE_MENU);
    return startOrNotAvailable(browser, FILE_MANAGER_NAME);
}

CommandC* FWUploadMainDlgC::onLanguage()
{
    if (!waitForStick())
        return new NopCmdC();
    // Counted before the search, so a try that finds no language package counts too, unlike in
    // onFirmware().
    countProgramUse(FWUMAIN_USE_TYPE);
    const int found = findLanguagePackages(fwu::uploadFolder());
    if (found == 1)
    {
        FWUploadApplC::setTransferMode(FWUploadApplC::MODE_LANGUAGES);
        auto* open = new DlgCmdC();
        open->setOperation(new FWULangDlgC(m_application, FWULangDlgC::KIND_LANGUAGES), DLG_OP_OPEN);
        open->setTarget(this);
        return open;
    }
    if (found == 0)
    {
        FWUVersionXMbxC box;
        box.run();
    }
    else
    {
        FWUXLanguageMbxC box;
        box.run();
    }
    return new NopCmdC();
}

void FWUploadMainDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    // The pressed softkey is asked for only when the bar sent the command; for an item it stays 0,
    // which matches neither softkey. The sender is read before the command is deleted, and one
    // that matches nothing ends in a command that does nothing.
    const std::int16_t pressed = from == m_softkeys ? m_softkeys->getPressedSoftkey() : 0;
    const bool firmware = from == m_firmwareItem || pressed == SOFTKEY_FIRMWARE;
    const bool languages = from == m_languageItem || pressed == SOFTKEY_LANGUAGES;
    delete command;
    command = firmware ? onFirmware() : (languages ? onLanguage() : new NopCmdC());
}
