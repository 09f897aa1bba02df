#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSThematicCodingValueC.h"

class DamApplC;
class SoftkeysAdgC;
class StringAdgC;

// Edits the code, description and attribute values of the code record the
// data manager's list stands on (dialog 15160); the attribute names come from
// the coding scheme in force. Save writes the record back in place and
// returns to the code viewer; back drops what was not saved.
class DamEditCodeDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15160;
    static constexpr std::int16_t CODE_LINE = 15161;
    static constexpr std::int16_t DESCRIPTION_LINE = 15162;
    static constexpr std::int16_t FIRST_NAME_LINE = 15163;
    static constexpr std::int16_t FIRST_VALUE_LINE = 15171;
    static constexpr std::int16_t SOFTKEYS = 15179;
    static constexpr std::int16_t SOFTKEY_SAVE = 15180;
    static constexpr std::int16_t SOFTKEY_BACK = 15181;
    static constexpr int ATTRIBUTES = 8;

    explicit DamEditCodeDlgC(DamApplC& application);
    ~DamEditCodeDlgC() override;
    DamEditCodeDlgC(const DamEditCodeDlgC&) = delete;
    DamEditCodeDlgC& operator=(const DamEditCodeDlgC&) = delete;

    void activate() override {}
    void deactivate() override {}
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override { return true; }

    FixStringT& getCodeText() { return m_code; }
    FixStringT& getDescriptionText() { return m_description; }
    FixStringT& getNameText(int index) { return m_names[index]; }
    FixStringT& getValueText(int index) { return m_values[index]; }
    bool isChanged() const { return m_changed; }
    // A committed line: the record takes the text.
    void commitLine(std::int16_t lineId);
    void save(CommandC*& command);
    void back(CommandC*& command);

private:
    FixStringT m_code;
    FixStringT m_description;
    FixStringT m_names[ATTRIBUTES];
    FixStringT m_values[ATTRIBUTES];
    UserCmdC m_command;
    StringAdgC* m_codeLine;
    StringAdgC* m_descriptionLine;
    StringAdgC* m_nameLines[ATTRIBUTES];
    StringAdgC* m_valueLines[ATTRIBUTES];
    SoftkeysAdgC* m_softkeys;
    DamApplC& m_application;
    FSThematicCodingValueC m_record;
    bool m_loaded;
    bool m_changed;
};
