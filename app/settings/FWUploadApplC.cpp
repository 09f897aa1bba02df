/*
 * Runs the upload as a stack of dialogs whose first one start() picks from the mode in the shared
 * file list, so the mode has to be set before a start. Events reach handleEvent(), which takes the
 * message of the removed stick out of the normal path and lets onDeviceMessage() rebuild the stack
 * around the menu. Other events go to the base class.
 */
#include "app/settings/FWUploadApplC.h"

#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/USBRemovedDlgC.h"
#include "app/settings/FWULangDlgC.h"
#include "app/settings/FWUUploadDlgC.h"
#include "app/settings/FWUploadMainDlgC.h"

FWUploadApplC::FWUploadApplC() = default;

FWUploadApplC::~FWUploadApplC()
{
    FileListC::release(FileListC::OWNER_DATA_MANAGER);
    popAll();
}

void FWUploadApplC::popAll()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

std::int32_t FWUploadApplC::getTransferMode()
{
    FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER);
    return list != nullptr ? list->getTransferPage() : MODE_MENU;
}

void FWUploadApplC::setTransferMode(std::int32_t mode)
{
    if (FileListC* list = FileListC::instance(FileListC::OWNER_DATA_MANAGER))
        list->setTransferPage(mode);
}

CommandC* FWUploadApplC::backToMenuCommand()
{
    setTransferMode(MODE_MENU);
    auto* replace = new ApplCmdC();
    replace->setOperation(new FWUploadApplC(), APPL_OP_SWITCH);
    return replace;
}

bool FWUploadApplC::start()
{
    if (getTopDialog() == nullptr)
    {
        DialogAdgC* first = nullptr;
        switch (getTransferMode())
        {
        case MODE_FIRMWARE:
            first = new FWULangDlgC(*this, FWULangDlgC::KIND_FIRMWARE);
            break;
        case MODE_LANGUAGES:
            first = new FWULangDlgC(*this, FWULangDlgC::KIND_LANGUAGES);
            break;
        case MODE_PICKED_FILE:
            first = new FWUUploadDlgC(*this, FWUUploadDlgC::RUN_PICKED_FILE, {});
            break;
        default:
            first = new FWUploadMainDlgC(*this);
            break;
        }
        // A dialog that could not be pushed is still owned here, so it is deleted before start()
        // fails.
        if (!pushDialog(first))
        {
            delete first;
            return false;
        }
    }
    // A start counts only when the top dialog also has its widget; otherwise the stack is emptied,
    // so the next start() picks a first dialog afresh from the mode.
    if (UserApplicationC::start() && hasCurrentDialog())
        return true;
    popAll();
    return false;
}

bool FWUploadApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    delete popDialog();
    return stopped;
}

bool FWUploadApplC::hasCurrentDialog() const
{
    const DialogAdgC* top = getTopDialog();
    return top != nullptr && top->getDialogWidget() != nullptr;
}

void FWUploadApplC::onDeviceMessage(std::int32_t code, CommandC*& command)
{
    if (code != USB_REMOVED_MESSAGE)
        return;
    {
        USBRemovedDlgC box;
        box.run();
    }
    // The stick is gone: whatever was open refers to it.
    popAll();
    // Without this, a later start() with no dialog open would still follow the old mode to a
    // package list or a picked file.
    setTransferMode(MODE_MENU);
    auto* menu = new FWUploadMainDlgC(*this);
    if (!pushDialog(menu))
    {
        delete menu;
        command = backToMenuCommand();
        return;
    }
    UserApplicationC::start();
    command = new NopCmdC();
}

// The message is taken only while no command is waiting, because onDeviceMessage() overwrites the
// command without deleting it.
void FWUploadApplC::handleEvent(EventC* event, CommandC*& command)
{
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (message != nullptr && command == nullptr && message->getCode() == USB_REMOVED_MESSAGE)
    {
        onDeviceMessage(message->getCode(), command);
        return;
    }
    UserApplicationC::handleEvent(event, command);
}

void FWUploadApplC::filterCommand(CommandC*& command)
{
    UserApplicationC::filterCommand(command);
}
