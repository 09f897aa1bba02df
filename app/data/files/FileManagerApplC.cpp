/*
 * Runs the file manager's dialogs and exchanges mode, folder and result with its caller through
 * the shared FileListC. The mode must be in the list before the first start, which chooses the
 * dialog from it; stop takes the top dialog off and a later start puts it back. A stick removal
 * message resets the place in the list and produces the command that ends the application.
 */
#include "app/data/files/FileManagerApplC.h"

#include "app/data/files/FileManagerExploreDlgC.h"
#include "app/data/files/FileManagerFirmwareDlgC.h"
#include "app/data/files/FileManagerResultT.h"
#include "app/data/files/FileManagerSelectDlgC.h"
#include "app/data/files/FileListC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/MirtEvtC.h"
#include "app/services/USBRemovedDlgC.h"
#include "app/services/USBRemovedFrtDlgC.h"

FileManagerApplC::FileManagerApplC() : m_held(nullptr)
{}

FileManagerApplC::~FileManagerApplC()
{
    // The held dialog is off the stack, so popAll would not reach it. The list is freed only if
    // the file manager created it.
    delete m_held;
    m_held = nullptr;
    popAll();
    FileListC::release(FileListC::OWNER_FILE_MANAGER);
}

void FileManagerApplC::popAll()
{
    while (getTopDialog() != nullptr)
        delete popDialog();
}

void FileManagerApplC::setMode(std::int32_t mode)
{
    if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
        list->setTargetCode(mode);
}

bool FileManagerApplC::hasDialog() const
{
    return getTopDialog() != nullptr;
}

bool FileManagerApplC::isTopDialogUsable() const
{
    return ApplicationC::isTopDialogUsable();
}

bool FileManagerApplC::start()
{
    DialogAdgC* dialog = m_held;
    m_held = nullptr;
    // A new dialog is built only when none is held and the stack is empty; otherwise the mode is
    // not read again.
    if (dialog == nullptr && getTopDialog() == nullptr)
    {
        FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER);
        const std::int32_t mode = list != nullptr ? list->getTargetCode() : fmg::MODE_EXPLORE;
        if (mode == fmg::MODE_EXPLORE)
            dialog = new FileManagerExploreDlgC();
        else if (mode == fmg::MODE_FIRMWARE)
            dialog = new FileManagerFirmwareDlgC();
        else
            dialog = new FileManagerSelectDlgC(0);
    }
    // A refused push leaves the dialog owned here, so it is freed.
    if (dialog != nullptr && !pushDialog(dialog))
        delete dialog;
    if (!hasDialog())
        return false;
    if (UserApplicationC::start())
        return hasDialog();
    // After a failed base start the dialog must not stay on the stack for a later start to find.
    delete popDialog();
    return false;
}

bool FileManagerApplC::stop()
{
    const bool stopped = UserApplicationC::stop();
    // The list, cursor and flags wait for the next start.
    delete m_held;
    m_held = popDialog();
    return stopped;
}

void FileManagerApplC::onDeviceMessage(std::int32_t code, CommandC*& command)
{
    // A command the dialogs already made takes precedence: no box appears and the list stays
    // untouched.
    if (command != nullptr)
        return;
    if (code == MESSAGE_STICK_REMOVED)
    {
        USBRemovedDlgC box;
        box.run();
    }
    else if (code == MESSAGE_STICK_REMOVED_FORMATS)
    {
        USBRemovedFrtDlgC box;
        box.run();
    }
    else
    {
        return;
    }
    if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
    {
        // Only the two upload results are withdrawn; another result stays for the caller.
        const std::int32_t result = list->getTransferPage();
        if (result == fmg::RESULT_UPLOAD_FIRMWARE || result == fmg::RESULT_UPLOAD_LANGUAGES)
            list->setTransferPage(fmg::RESULT_NOTHING);
        list->clearSelection();
        list->clearLineIndex();
        list->setPath(u"");
    }
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    command = end;
}

void FileManagerApplC::handleEvent(EventC* event, CommandC*& command)
{
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (message == nullptr)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // The dialogs see the message first; the stick's going is ours.
    UserApplicationC::handleEvent(event, command);
    onDeviceMessage(message->getCode(), command);
    // The end command arrives here with a null target and is addressed to this application before
    // filtering.
    if (command != nullptr && command->getTarget() == nullptr)
    {
        command->setTarget(this);
        filterCommand(command);
    }
}

void FileManagerApplC::filterCommand(CommandC*& command)
{
    UserApplicationC::filterCommand(command);
}
