/*
 * Lets the operator give a file or folder of the file manager's list a new name in the same
 * folder. The constructor splits the current name into the edited texts, softkey and Escape
 * commands arrive through handleEvent and filterCommand, and rename() joins the texts again,
 * checks them and moves the file. The file manager's shared FileListC supplies the folder path and
 * is told of the new name after a successful move. Each handler hands back a command: a close
 * command ends the dialog, a NopCmdC keeps it open for another try.
 */
#include "app/data/files/FileManagerRenameDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/data/files/FMGInvalidFileNameDlgC.h"
#include "app/data/files/FileManagerFileExistsDlgC.h"
#include "app/data/files/FileManagerMainDlgC.h"
#include "app/data/files/FileManagerRenameExistsDlgC.h"
#include "app/data/files/FileManagerRenameExtensionDlgC.h"
#include "app/data/files/FileNameRules.h"
#include "app/data/files/FileListC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "platform/FileSystem.h"

namespace
{
// Edit state that activate() gives the extension field when a folder is renamed.
constexpr std::int32_t FMGRENAME_LOCKED = 1;

// Cuts the text to FixStringT::MAX_LENGTH characters before assigning it, so a longer name appears
// in the field only with its beginning.
FixStringT fixed(const std::u16string& text)
{
    FixStringT value;
    value.assignWide(text.substr(0, FixStringT::MAX_LENGTH).c_str());
    return value;
}

// Takes blanks off the end first, then off the front; a text of blanks alone ends as an empty
// string, which both loops test for before they look at a character.
std::u16string trimmed(const char16_t* text)
{
    std::u16string value = text;
    while (!value.empty() && value.back() == u' ')
        value.pop_back();
    while (!value.empty() && value.front() == u' ')
        value.erase(0, 1);
    return value;
}
} // namespace

// The fields are given the addresses of the text members, so the texts filled in below are the
// ones the fields show and edit.
FileManagerRenameDlgC::FileManagerRenameDlgC(std::uint8_t folderFlag, const FileEntryT& entry)
    : UserDialogAdgC(DIALOG_ID), m_command(CMD_KIND_USER, DIALOG_ID), m_formerName(entry.name),
      m_folderFlag(folderFlag), m_titleLine(new TitleStringAdgC(TITLE, &m_title)),
      m_folderField(new StringAdgC(FOLDER_LINE, &m_folderLine, nullptr)),
      m_nameField(new StringAdgC(NAME_FIELD, &m_name, nullptr)),
      m_extensionField(new StringAdgC(EXTENSION_FIELD, &m_extension, nullptr)),
      m_dateField(new StringAdgC(DATE_FIELD, &m_date, nullptr)), m_timeField(new StringAdgC(TIME_FIELD, &m_time, nullptr)),
      m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    m_title.loadText(TITLE_TEXT);
    // Without a file manager list the folder path stays empty.
    if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
        m_folder = list->getPath();
    m_folderLine = fixed(FileManagerMainDlgC::shortenFolderLine(m_folder, FOLDER_LINE_LIMIT));
    m_folderField->setAlignment(StringAdgC::ALIGN_LEFT);
    // The last dot divides the name: "a.b.txt" becomes "a.b" and "txt". A folder's name is never
    // divided, so a folder "v1.2" stays whole in the name field.
    const std::size_t dot = m_formerName.rfind(u'.');
    if (m_folderFlag != 0)
    {
        m_name = fixed(m_formerName);
        m_extension.assignNarrow(" ");
    }
    else if (dot == std::u16string::npos)
    {
        m_name = fixed(m_formerName);
    }
    else
    {
        m_name = fixed(m_formerName.substr(0, dot));
        m_extension = fixed(m_formerName.substr(dot + 1));
    }
    // Kept without blanks because rename() compares it with the trimmed field text; padding in the
    // field then does not count as a changed extension.
    m_formerExtension = trimBlanks(m_extension.data());
    // The date and time come decorated for the list's columns.
    m_date = fixed(trimmed(std::u16string(entry.date).c_str()[0] == u'|' ? entry.date + 1 : entry.date));
    // One leading "|" is skipped before the blanks go: "| 12:30 " is shown as "12:30".
    m_time = fixed(trimmed(std::u16string(entry.time).c_str()[0] == u'|' ? entry.time + 1 : entry.time));
    m_nameField->addOptions(NAME_OPTIONS);
    m_extensionField->addOptions(NAME_OPTIONS);
    for (StringAdgC* field : {m_nameField, m_extensionField, m_dateField, m_timeField})
        field->setAlignment(StringAdgC::ALIGN_LEFT);
    m_softkeys->addSoftkey(SOFTKEY_CANCEL, &m_command);
    m_softkeys->addSoftkey(SOFTKEY_RENAME, &m_command);
}

FileManagerRenameDlgC::~FileManagerRenameDlgC()
{
    // The dialog is hidden before its fields are deleted, and the fields go in this body because
    // the text members they point to are destroyed only after it.
    hide();
    delete m_softkeys;
    delete m_timeField;
    delete m_dateField;
    delete m_extensionField;
    delete m_nameField;
    delete m_folderField;
    delete m_titleLine;
}

bool FileManagerRenameDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_titleLine->isUsable() && m_folderField->isUsable() &&
           m_nameField->isUsable() && m_extensionField->isUsable() && m_dateField->isUsable() &&
           m_timeField->isUsable() && m_softkeys->isUsable();
}

void FileManagerRenameDlgC::activate()
{
    // The base activates first and the lock is set afterwards, at each activation, so it is there
    // again after a message box has closed.
    UserDialogAdgC::activate();
    if (m_folderFlag != 0)
        m_extensionField->setEditState(this, FMGRENAME_LOCKED);
}

// Replaces the base's version and does nothing.
void FileManagerRenameDlgC::deactivate()
{}

CommandC* FileManagerRenameDlgC::close()
{
    // The caller takes over the command; it names this dialog as its target.
    auto* done = new DlgCmdC();
    done->setOperation(nullptr, DLG_OP_CLOSE);
    done->setTarget(this);
    return done;
}

CommandC* FileManagerRenameDlgC::cancel()
{
    return close();
}

CommandC* FileManagerRenameDlgC::rename()
{
    // A name of blanks alone counts as empty: it beeps and leaves the dialog open with no message
    // box.
    const std::u16string name = trimBlanks(m_name.data());
    if (name.empty())
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    // A folder's locked extension is left out, so no dot is ever added to a folder name. For a
    // file, "plan" and "txt" give "plan.txt", and an emptied extension gives "plan" without a dot.
    const std::u16string extension = m_folderFlag != 0 ? std::u16string() : trimBlanks(m_extension.data());
    const std::u16string newName = extension.empty() ? name : name + u"." + extension;
    bool asked = false;
    // The comparison is exact, so "txt" to "TXT" is asked about as well. Any answer but 1 puts the
    // former extension back and keeps the name as typed.
    if (m_folderFlag == 0 && extension != m_formerExtension)
    {
        FileManagerRenameExtensionDlgC question;
        if (question.run() != 1)
        {
            m_extension = fixed(m_formerExtension);
            focusById(EXTENSION_FIELD);
            return new NopCmdC();
        }
        asked = true;
    }
    // One plain name in the same folder: never a path, never hidden.
    if (!isPlainFileName(newName))
    {
        FMGInvalidFileNameDlgC box;
        box.run();
        focusById(NAME_FIELD);
        return new NopCmdC();
    }
    // An unchanged name closes the dialog without touching the file or the list.
    if (newName == m_formerName)
        return close();
    const plat::Rc rc = plat::moveFile(m_folder + u"\\" + m_formerName, m_folder + u"\\" + newName);
    if (rc == plat::Rc::Ok)
    {
        // The entry is renamed before the focus is set, because the focus is given by the new
        // name.
        if (FileListC* list = FileListC::instance(FileListC::OWNER_FILE_MANAGER))
        {
            list->renameEntry(m_formerName.c_str(), newName.c_str());
            list->setFocusName(newName.c_str());
        }
        return close();
    }
    // Every code other than Ok ends here and keeps the dialog open. For a file the former
    // extension comes back, and the focus goes to the extension if its change was confirmed,
    // otherwise to the name.
    if (m_folderFlag != 0)
    {
        FileManagerRenameExistsDlgC box;
        box.run();
        focusById(NAME_FIELD);
    }
    else
    {
        FileManagerFileExistsDlgC box;
        box.run();
        m_extension = fixed(m_formerExtension);
        focusById(asked ? EXTENSION_FIELD : NAME_FIELD);
    }
    return new NopCmdC();
}

void FileManagerRenameDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The base sees the event first; Escape cancels only when that produced no command. A command
    // without a target is then addressed to this dialog and filtered here.
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = cancel();
    if (command != nullptr && command->getTarget() == nullptr)
    {
        command->setTarget(this);
        filterCommand(command);
    }
}

void FileManagerRenameDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys)
    {
        const std::int16_t pressed = m_softkeys->getPressedSoftkey();
        if (pressed == SOFTKEY_CANCEL || pressed == SOFTKEY_RENAME)
        {
            // The slot's command is deleted before its replacement is made; rename() and cancel()
            // return a new command on every path, so the slot never keeps the deleted one.
            delete command;
            command = pressed == SOFTKEY_RENAME ? rename() : cancel();
            return;
        }
    }
    UserDialogAdgC::filterCommand(command);
}
