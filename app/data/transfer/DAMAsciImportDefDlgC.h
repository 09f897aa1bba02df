#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class NumericAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The ASCII import definition (15300), opened by the import target-name
// dialog for a file of other data: the first line to read, separator, four
// columns and the distance unit of the file, with a preview of one line and
// a view of the file's first lines. Continue stores the layout in the
// statuses the ASCII reader takes and hands the import on; Escape goes
// back to the target-name dialog.
class DAMAsciImportDefDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15300;
    static constexpr std::int16_t FIRST_LINE = 15301;
    static constexpr std::int16_t SEPARATOR_LIST = 15302;
    static constexpr std::int16_t USER_SEPARATOR = 15303;
    static constexpr std::int16_t FIRST_COLUMN_LIST = 15304; // to 15307
    static constexpr std::int16_t PREVIEW = 15308;
    static constexpr std::int16_t UNIT_LIST = 15309;
    static constexpr std::int16_t SOFTKEYS = 15310;
    static constexpr std::int16_t SOFTKEY_VIEW = 15311;
    static constexpr std::int16_t SOFTKEY_DEFAULTS = 15312;
    static constexpr std::int16_t SOFTKEY_CONTINUE = 15313;
    static constexpr int COLUMNS = 4;
    static constexpr int LAST_CODE = 4;
    static constexpr std::uint32_t PREVIEW_WIDTH = 35;

    // jobName: the job the points go into (at most 17 characters); both it
    // and the append flag go on to the import unchanged.
    DAMAsciImportDefDlgC(DamApplC& application, const char* jobName, bool append);
    ~DAMAsciImportDefDlgC() override;
    DAMAsciImportDefDlgC(const DAMAsciImportDefDlgC&) = delete;
    DAMAsciImportDefDlgC& operator=(const DAMAsciImportDefDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override {}
    void deactivate() override {}

    void loadLayout();
    bool storeLayout();
    void setDefaults();
    void updatePreview();
    void onUnitChosen();

    void readColumns(int* columns) const;
    SelectionListAdgC& columnList(int column) { return *m_columns[column]; }
    SelectionListAdgC& separatorList() { return *m_separator; }
    SelectionListAdgC& unitList() { return *m_unit; }
    StringAdgC& userSeparatorField() { return *m_userSeparatorField; }
    double& firstLine() { return m_firstLine; }
    const FixStringT& getPreview() const { return m_preview; }
    const FixStringT& getUserSeparator() const { return m_userSeparator; }
    short getPendingUnit() const { return m_pendingUnit; }
    short getFoundUnit() const { return m_foundUnit; }
    const char* getJobName() const { return m_jobName; }
    bool isAppend() const { return m_append; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onSoftkey(CommandC*& command);
    CommandC* continueImport();
    CommandC* back();
    void takeUnit();

    DamApplC& m_application;
    char m_jobName[18];
    bool m_append;
    double m_firstLine;
    short m_pendingUnit;
    short m_foundUnit;
    FixStringT m_preview;
    FixStringT m_userSeparator;
    UserCmdC m_command;
    NumericAdgC* m_firstLineField;
    SelectionListAdgC* m_separator;
    StringAdgC* m_userSeparatorField;
    SelectionListAdgC* m_columns[COLUMNS];
    StringAdgC* m_previewField;
    SelectionListAdgC* m_unit;
    SoftkeysAdgC* m_softkeys;
};
