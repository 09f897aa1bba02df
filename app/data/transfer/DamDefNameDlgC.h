#pragma once
#include <cstdint>
#include <string>

#include "app/data/transfer/TransferDialogC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"

class DamApplC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The import's target-name dialog (14520): what kind of import the picked
// file is (by its extension and its name's ALN or PRF prefix), the file, its
// folder, and the name the data gets, which the operator may change. Import
// asks about data of that name that exists and puts the import status
// dialog of the kind in its place; back picks another file. The file
// manager's mode holds the import kind while the dialog lives.
class DamDefNameDlgC : public TransferDialogC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14520;
    static constexpr std::int16_t TITLE = 14521;
    static constexpr std::int16_t FILE_LINE = 14522;
    static constexpr std::int16_t FOLDER_LINE = 14523;
    static constexpr std::int16_t NAME_FIELD = 14524;
    static constexpr std::int16_t TYPE_LINE = 14525;
    static constexpr std::int16_t SOFTKEYS = 14526;
    static constexpr std::int16_t SOFTKEY_BACK = 14527;
    static constexpr std::int16_t SOFTKEY_IMPORT = 14528;
    static constexpr std::size_t NAME_LIMIT = 16;
    static constexpr std::size_t FOLDER_LIMIT = 19;
    static constexpr unsigned short STATUS_SELECTED_FORMAT = 136;

    enum ImportTypeT : std::int32_t
    {
        TYPE_JOB = 1,
        TYPE_ROAD = 2,
        TYPE_FORMAT = 3,
        TYPE_CODE_LIST = 4,
        TYPE_OTHER = 5,
    };

    DamDefNameDlgC();
    ~DamDefNameDlgC() override;
    DamDefNameDlgC(const DamDefNameDlgC&) = delete;
    DamDefNameDlgC& operator=(const DamDefNameDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // The kind of import of a file name; a name without "." is "other".
    static ImportTypeT typeOfFile(std::u16string_view fileName);
    // The target a file name proposes: its stem as a plain name, at most
    // 16 characters.
    static std::string proposedName(std::u16string_view fileName);
    // The folder for its line: the part before the second "\" replaced by
    // "..." folder by folder while longer than the limit, at last "..." and
    // the last limit - 3 characters.
    static std::u16string shortenPath(const std::u16string& path, std::size_t limit = FOLDER_LIMIT);
    // "ALN" or "PRF" at the start, case ignored.
    static bool isRoadName(const char* name);
    // The road alignment job that matches a road target (same prefix, the
    // same rest case ignored); empty when none does.
    static std::string matchingRoadJob(const char* target);
    // A job (types 1 and 5) or a road alignment job (type 2) of the target
    // name exists; the road job found is remembered.
    bool targetExists(const char* name);
    // "<name>.FRT" is in the formats folder (case ignored).
    static bool formatFileExists(const char* name);

    // Softkey 14528.
    CommandC* startImport();

    ImportTypeT getType() const { return m_type; }
    std::int32_t getSavedMode() const { return m_savedMode; }
    const FixStringT& getName() const { return m_name; }
    FixStringT& editName() { return m_name; }
    const FixStringT& getFolderText() const { return m_folderText; }
    const FixStringT& getFileText() const { return m_fileText; }
    const std::u16string& getFolder() const { return m_folder; }
    const std::string& getRoadJob() const { return m_roadJob; }

protected:
    CommandC* backAction() override;

private:
    // The import dialog of the kind: a status dialog, or for a drawing and
    // an "other" file the DXF options and the ASCII layout first; null
    // when there is none.
    DialogAdgC* importDialogOf(const char* name, bool append);
    // The data manager on top, which the definition dialogs run in; null
    // (after the "not available" box) without one.
    static DamApplC* dataManager();
    DialogAdgC* asciiDefinitionDialog(const char* name, bool append);
    DialogAdgC* dxfOptionsDialog(const char* name, bool append);
    // Answers 1 to 3 of the existing-job box; null to go on with append
    // as set.
    CommandC* answerExistingJob(const char* name, bool& append);
    CommandC* replaceBy(DialogAdgC* dialog);
    void focusName();

    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys;
    TitleStringAdgC* m_titleLine;
    StringAdgC* m_fileLine;
    StringAdgC* m_folderLine;
    StringAdgC* m_nameField;
    StringAdgC* m_typeLine;
    FixStringT m_title;
    FixStringT m_fileText;
    FixStringT m_folderText;
    FixStringT m_name;
    FixStringT m_typeText;
    ImportTypeT m_type;
    std::int32_t m_savedMode;
    std::u16string m_folder;
    std::u16string m_label;
    std::string m_roadJob;
};
