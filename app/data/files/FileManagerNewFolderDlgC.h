#pragma once
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// A new folder in the folder the file manager shows (14100): the operator
// types a plain name; on success the list selects the new folder.
class FileManagerNewFolderDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14100;
    static constexpr std::int16_t TITLE = 14101;
    static constexpr std::int16_t FOLDER_LINE = 14102;
    static constexpr std::int16_t NAME_FIELD = 14103;
    static constexpr std::int16_t SOFTKEYS = 14104;
    static constexpr std::int16_t SOFTKEY_CANCEL = 14105;
    static constexpr std::int16_t SOFTKEY_CREATE = 14106;
    static constexpr TEXT_ID TITLE_TEXT = 14406;
    // Editor classes taken away from the names (as for job names).
    static constexpr std::uint32_t NAME_OPTIONS = 1 | 2 | 4 | 32;
    static constexpr std::size_t FOLDER_LINE_LIMIT = 32;

    explicit FileManagerNewFolderDlgC(const char16_t* folder);
    ~FileManagerNewFolderDlgC() override;
    FileManagerNewFolderDlgC(const FileManagerNewFolderDlgC&) = delete;
    FileManagerNewFolderDlgC& operator=(const FileManagerNewFolderDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    CommandC* cancel();
    CommandC* create();
    FixStringT& name() { return m_name; }
    const FixStringT& getFolderLine() const { return m_folderLine; }

private:
    CommandC* close();

    UserCmdC m_command;
    FixStringT m_title;
    FixStringT m_folderLine;
    FixStringT m_name;
    std::u16string m_folder;
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_folderField;
    StringAdgC* m_nameField;
    SoftkeysAdgC* m_softkeys;
};
