/*
 * Declares the dialog that edits a name, holding both the former name and the texts being edited.
 * The field objects work on the FixStringT members through pointers, and rename() reads those same
 * members, so nothing has to be copied back from the screen. The former name, former extension and
 * folder stay fixed after construction and serve as the reference for comparing and moving.
 */
#pragma once
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;
struct FileEntryT;

// Renames the selected file or folder of the file manager (14220): a file's
// name and extension are edited apart, and a changed extension is asked
// about first (14180); a folder's extension field is locked.
class FileManagerRenameDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14220;
    static constexpr std::int16_t TITLE = 14221;
    static constexpr std::int16_t FOLDER_LINE = 14222;
    static constexpr std::int16_t NAME_FIELD = 14223;
    static constexpr std::int16_t EXTENSION_FIELD = 14224;
    static constexpr std::int16_t DATE_FIELD = 14225;
    static constexpr std::int16_t TIME_FIELD = 14226;
    static constexpr std::int16_t SOFTKEYS = 14227;
    static constexpr std::int16_t SOFTKEY_CANCEL = 14228;
    static constexpr std::int16_t SOFTKEY_RENAME = 14229;
    static constexpr TEXT_ID TITLE_TEXT = 14407;
    // The bits add up to 39 and are given to the name and the extension field alike.
    static constexpr std::uint32_t NAME_OPTIONS = 1 | 2 | 4 | 32;
    // Limit handed to shortenFolderLine; it affects the displayed line only, while the move uses
    // the full path in m_folder.
    static constexpr std::size_t FOLDER_LINE_LIMIT = 32;

    FileManagerRenameDlgC(std::uint8_t folderFlag, const FileEntryT& entry);
    ~FileManagerRenameDlgC() override;
    FileManagerRenameDlgC(const FileManagerRenameDlgC&) = delete;
    FileManagerRenameDlgC& operator=(const FileManagerRenameDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    CommandC* cancel();
    CommandC* rename();
    // A writable reference: text put in here is what the next rename() uses.
    FixStringT& name() { return m_name; }
    FixStringT& extension() { return m_extension; }
    StringAdgC& getExtensionField() const { return *m_extensionField; }

private:
    CommandC* close();

    // Both softkeys are registered with this command; which one was pressed is asked of the
    // softkey bar.
    UserCmdC m_command;
    FixStringT m_title;
    FixStringT m_folderLine;
    FixStringT m_name;
    FixStringT m_extension;
    FixStringT m_date;
    FixStringT m_time;
    // Full path, taken once from the list at construction.
    std::u16string m_folder;
    std::u16string m_formerExtension;
    std::u16string m_formerName;
    // Not 0 for a folder, 0 for a file.
    std::uint8_t m_folderFlag;
    // This and the pointers below are owned; copying is deleted because two dialogs would delete
    // the same fields.
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_folderField;
    StringAdgC* m_nameField;
    StringAdgC* m_extensionField;
    StringAdgC* m_dateField;
    StringAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
};
