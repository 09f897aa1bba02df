#pragma once
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The ASCII export definition (15370), opened by the save-as step for the
// ASCII format: separator, up to eight columns, the header line and the
// distance unit of the file, with a preview of one line. Continue stores
// the layout in the statuses the ASCII writer reads and hands the export
// to the export status dialog; Escape goes back to the save-as step.
class DAMAsciExportDefDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15370;
    static constexpr std::int16_t SEPARATOR_LIST = 15371;
    static constexpr std::int16_t FIRST_COLUMN_LIST = 15372; // to 15377
    static constexpr std::int16_t HEADER_LIST = 15378;
    static constexpr std::int16_t UNIT_LIST = 15379;
    static constexpr std::int16_t PREVIEW = 15380;
    static constexpr std::int16_t SOFTKEYS = 15381;
    static constexpr std::int16_t SOFTKEY_CONTINUE = 15382;
    static constexpr std::int16_t SOFTKEY_DEFAULTS = 15383;
    static constexpr std::int16_t USER_SEPARATOR = 15384;
    static constexpr std::int16_t COLUMN_7_LIST = 15385;
    static constexpr std::int16_t COLUMN_8_LIST = 15386;
    static constexpr std::int16_t COLUMN_7_LABEL = 15387;
    static constexpr std::int16_t COLUMN_8_LABEL = 15388;
    static constexpr TEXT_ID COLUMN_7_TEXT = 29310;
    static constexpr TEXT_ID COLUMN_8_TEXT = 29311;
    static constexpr int COLUMNS = 8;
    static constexpr std::uint32_t PREVIEW_WIDTH = 35;

    // kind: 0 the current job, 1 every job; extension and file name go on
    // to the export status dialog unchanged.
    DAMAsciExportDefDlgC(DamApplC& application, std::int16_t kind, const char16_t* extension,
                         const char16_t* fileName);
    ~DAMAsciExportDefDlgC() override;
    DAMAsciExportDefDlgC(const DAMAsciExportDefDlgC&) = delete;
    DAMAsciExportDefDlgC& operator=(const DAMAsciExportDefDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override {}
    void deactivate() override {}

    void loadLayout();
    // True when the layout was valid and stored.
    bool storeLayout();
    void setDefaults();
    void updatePreview();
    void onUnitChosen();

    // The column codes as the lists hold them (7 and 8 count as 0 without
    // the further fields).
    void readColumns(int* columns) const;
    SelectionListAdgC& columnList(int column) { return *m_columns[column]; }
    SelectionListAdgC& separatorList() { return *m_separator; }
    SelectionListAdgC& headerList() { return *m_header; }
    SelectionListAdgC& unitList() { return *m_unit; }
    StringAdgC& userSeparatorField() { return *m_userSeparatorField; }
    const FixStringT& getPreview() const { return m_preview; }
    const FixStringT& getUserSeparator() const { return m_userSeparator; }
    short getPendingUnit() const { return m_pendingUnit; }
    short getFoundUnit() const { return m_foundUnit; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onSoftkey(CommandC*& command);
    CommandC* continueExport();
    CommandC* back();
    void selectColumns(const int* codes);

    DamApplC& m_application;
    std::int16_t m_kind;
    std::u16string m_extension;
    std::u16string m_fileName;
    short m_pendingUnit;
    short m_foundUnit;
    bool m_mining;
    FixStringT m_preview;
    FixStringT m_userSeparator;
    FixStringT m_columnLabels[2];
    UserCmdC m_command;
    SelectionListAdgC* m_separator;
    SelectionListAdgC* m_columns[COLUMNS];
    SelectionListAdgC* m_header;
    SelectionListAdgC* m_unit;
    StringAdgC* m_previewField;
    StringAdgC* m_userSeparatorField;
    StringAdgC* m_columnLabelFields[2];
    SoftkeysAdgC* m_softkeys;
};
