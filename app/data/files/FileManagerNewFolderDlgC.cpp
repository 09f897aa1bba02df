/*
 * Asks for a name and creates a folder of that name inside the folder given to the constructor.
 * Softkey presses and the escape key end in create() or cancel(), each of which returns the
 * command that replaces the event's own. Success and cancel both write the focus name of the
 * shared file list and then close; a refused name or a failed creation shows a box or beeps and
 * leaves the dialog open.
 */
#include "app/data/files/FileManagerNewFolderDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/files/FMGInvalidFileNameDlgC.h"
#include "app/data/files/FileManagerFolderExistsDlgC.h"
#include "app/data/files/FileManagerMainDlgC.h"
#include "app/data/files/FileNameRules.h"
#include "app/data/files/FileListC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/USBNoSpaceDlgC.h"
#include "platform/FileSystem.h"

// A null folder is taken as an empty path. The adgets receive the addresses of the text members,
// which are filled afterwards in the body.
FileManagerNewFolderDlgC::FileManagerNewFolderDlgC(const char16_t* folder)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, DIALOG_ID), m_folder(folder != nullptr ? folder : u""),
      m_titleLine(new TitleStringAdgC(TITLE, &m_title)), m_folderField(new StringAdgC(FOLDER_LINE, &m_folderLine, nullptr)),
      m_nameField(new StringAdgC(NAME_FIELD, &m_name, nullptr)), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    m_title.loadText(TITLE_TEXT);
    // Only the displayed line is shortened; m_folder keeps the full path because create() builds
    // the new directory's path from it.
    std::u16string line = FileManagerMainDlgC::shortenFolderLine(m_folder, FOLDER_LINE_LIMIT);
    m_folderLine.assignWide(line.c_str());
    m_folderField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_nameField->addOptions(NAME_OPTIONS);
    m_nameField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_softkeys->addSoftkey(SOFTKEY_CANCEL, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_CREATE, &m_command);
}

FileManagerNewFolderDlgC::~FileManagerNewFolderDlgC()
{
    // Hiding comes first, while the adgets still exist.
    hide();
    delete m_softkeys;
    delete m_nameField;
    delete m_folderField;
    delete m_titleLine;
}

bool FileManagerNewFolderDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_titleLine->isUsable() && m_folderField->isUsable() &&
           m_nameField->isUsable() && m_softkeys->isUsable();
}

CommandC* FileManagerNewFolderDlgC::close()
{
    auto* done = new DlgCmdC();
    done->setOperation(nullptr, DLG_OP_CLOSE);
    done->setTarget(this);
    return done;
}

CommandC* FileManagerNewFolderDlgC::cancel()
{
    if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
        list->setFocusName(u"");
    return close();
}

CommandC* FileManagerNewFolderDlgC::create()
{
    // The trimmed name is used from here on, so " Job1 " creates "Job1" and a name of blanks alone
    // counts as empty.
    const std::u16string name = trimBlanks(m_name.data());
    if (name.empty())
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    // One plain name: never a path, nothing a stick cannot hold.
    if (!isPlainFileName(name))
    {
        FMGInvalidFileNameDlgC box;
        box.run();
        return new NopCmdC();
    }
    const plat::Rc rc = plat::createDirectory(m_folder + u"\\" + name);
    if (rc == plat::Rc::Ok)
    {
        // The list gets the bare name without its path, and only once the directory exists.
        if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
            list->setFocusName(name.c_str());
        return close();
    }
    // The platform's disk-full code stands for the last error 112.
    if (rc == plat::Rc::DiskFull)
    {
        USBNoSpaceDlgC box;
        box.run();
    }
    else
    {
        FileManagerFolderExistsDlgC box;
        box.run();
    }
    // A command that does nothing keeps the dialog open, so the user can correct the name and try
    // again.
    return new NopCmdC();
}

void FileManagerNewFolderDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = cancel();
    // Commands from close() already carry a target and skip this step; one without a target is
    // addressed to this dialog and filtered here.
    if (command != nullptr && command->getTarget() == nullptr)
    {
        command->setTarget(this);
        filterCommand(command);
    }
}

void FileManagerNewFolderDlgC::filterCommand(CommandC*& command)
{
    // Both softkeys share m_command, so the command cannot tell them apart; the softkey bar is
    // asked which was pressed.
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (pressed == SOFTKEY_CANCEL || pressed == SOFTKEY_CREATE)
        {
            delete command;
            command = pressed == SOFTKEY_CREATE ? create() : cancel();
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}
