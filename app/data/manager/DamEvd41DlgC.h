#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSCodelistIteratorC.h"

class ApplicationC;
class DamApplC;
class DialogAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The code list viewer (dialog 7600): one code of the instrument's code list
// at a time, with its description, code number and eight attributes, among
// the codes whose text matches a filter. The arrows on the code line step
// through the matches; the softkeys open the editor for a new or the shown
// code, delete the shown code and leave for the main menu. Every activation
// (also the one after a message box) reads the matches again and shows the
// first code that loads.
class DamEvd41DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7600;
    static constexpr std::int16_t FILTER_FIELD = 7601;
    static constexpr std::int16_t CODE_FIELD = 7602;
    static constexpr std::int16_t DESCRIPTION_FIELD = 7603;
    static constexpr std::int16_t FIRST_NAME_FIELD = 7604;
    static constexpr std::int16_t FIRST_VALUE_FIELD = 7612;
    static constexpr std::int16_t NUMBER_FIELD = 7620;
    static constexpr std::int16_t SOFTKEYS = 7621;
    static constexpr std::int16_t SOFTKEY_NEW = 7622;
    static constexpr std::int16_t SOFTKEY_DELETE = 7623;
    static constexpr std::int16_t SOFTKEY_EXIT = 7624;
    static constexpr std::int16_t SOFTKEY_EDIT = 7625;
    static constexpr int ATTRIBUTES = 8;
    // From this many matching codes on no new code is offered.
    static constexpr int MAX_CODES = 200;
    // Counted once for every new, edit and delete.
    static constexpr std::uint8_t USE_FUNCTION = 101;

    explicit DamEvd41DlgC(ApplicationC& application);
    ~DamEvd41DlgC() override;
    DamEvd41DlgC(const DamEvd41DlgC&) = delete;
    DamEvd41DlgC& operator=(const DamEvd41DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Fills the shown texts from the code the matches stand on; false, with
    // the empty state ("Info 1" to "Info 8"), when none loads.
    bool showCurrentCode();

    FixStringT& filter() { return m_filter; }
    const FixStringT& getCode() const { return m_code; }
    const FixStringT& getDescription() const { return m_description; }
    const FixStringT& getName(int index) const { return m_names[index]; }
    const FixStringT& getValue(int index) const { return m_values[index]; }
    const FixStringT& getNumber() const { return m_number; }
    std::int32_t getSoftkeyState(std::int16_t id) const;
    // The codes matching the filter, as counted at the last opening.
    int matches() const { return m_count; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onCommand(CommandC*& command);
    void onSoftkey(CommandC*& command);
    void openMatches();
    void showFirstShowable();
    void updateSoftkeys();
    void deleteShown();
    CommandC* replaceBy(DialogAdgC* dialog);

    DamApplC* m_application;
    FixStringT m_filter;
    FixStringT m_code;
    FixStringT m_description;
    FixStringT m_names[ATTRIBUTES];
    FixStringT m_values[ATTRIBUTES];
    FixStringT m_number;
    UserCmdC m_command;
    StringAdgC* m_filterField;
    SelectionListAdgC* m_codeField;
    StringAdgC* m_descriptionField;
    StringAdgC* m_nameFields[ATTRIBUTES];
    StringAdgC* m_valueFields[ATTRIBUTES];
    StringAdgC* m_numberField;
    SoftkeysAdgC* m_softkeys;
    FSCodelistIteratorC m_codes;
    int m_count;
};
