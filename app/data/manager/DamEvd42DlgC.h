#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class ApplicationC;
class DamApplC;
class DialogAdgC;
class FSCodelistC;
class SoftkeysAdgC;
class StringAdgC;

// The code editor (dialog 7630): a new code, or a stored one opened from the
// code list viewer, edited in the data manager's working code record. Code
// texts and code numbers stay unique (a taken one is refused at entry and
// the previous value comes back). A stored new code is followed by the next
// free code text, keeping the description and attributes, so a run of codes
// is entered quickly; an edited code is rewritten in place.
class DamEvd42DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 7630;
    static constexpr std::int16_t CODE_FIELD = 7631;
    static constexpr std::int16_t DESCRIPTION_FIELD = 7632;
    static constexpr std::int16_t FIRST_NAME_FIELD = 7633;
    static constexpr std::int16_t FIRST_VALUE_FIELD = 7641;
    static constexpr std::int16_t NUMBER_FIELD = 7649;
    static constexpr std::int16_t SOFTKEYS = 7650;
    static constexpr std::int16_t SOFTKEY_STORE = 7651;
    static constexpr std::int16_t SOFTKEY_BACK = 7652;
    static constexpr std::int16_t SOFTKEY_NEXT_PAGE = 7653;
    static constexpr std::int16_t SOFTKEY_EXIT = 7654;
    static constexpr std::int16_t SOFTKEY_PREVIOUS_PAGE = 7655;
    static constexpr std::int16_t SOFTKEY_CLEAR_NUMBER = 7656;
    static constexpr int ATTRIBUTES = 8;
    // The code list created for the first code, and its number.
    static constexpr const char* NEW_CODE_LIST_NAME = "Tessmark";
    static constexpr std::int32_t NEW_CODE_LIST_NO = 1000;
    // Texts tried for the next free code after a store.
    static constexpr int MAX_NEXT_CODE_TRIES = 1000;

    // A new code.
    explicit DamEvd42DlgC(ApplicationC& application);
    // The stored code of that text.
    DamEvd42DlgC(ApplicationC& application, const FixStringT& code);
    ~DamEvd42DlgC() override;
    DamEvd42DlgC(const DamEvd42DlgC&) = delete;
    DamEvd42DlgC& operator=(const DamEvd42DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void showCode(const FSCodelistC& code);
    // True, after its box, when another stored code has the working
    // record's text, or its number.
    bool codeExists();
    bool quickCodeExists();
    void onCodeEntered();
    void onCodeNumberEntered();
    void saveEditedCode(CommandC*& command);
    // The next code text no stored code has, into the field and the working
    // record (then unstored); false, the field unchanged, when none is found.
    bool prepareNextCode();
    // A stored code has exactly this text.
    static bool isCodeTaken(const char* text);

    FixStringT& codeText() { return m_code; }
    FixStringT& descriptionText() { return m_description; }
    FixStringT& valueText(int index) { return m_values[index]; }
    FixStringT& numberText() { return m_numberText; }
    const FixStringT& getName(int index) const { return m_names[index]; }
    std::int16_t getNumber() const { return m_number; }
    bool isModified() const { return m_modified; }
    bool isEditMode() const { return m_editMode; }
    std::int32_t getSoftkeyState(std::int16_t id) const;

private:
    void construct();
    void onKey(std::int32_t key, CommandC*& command);
    void onCommand(CommandC*& command);
    void onSoftkey(CommandC*& command);
    void store(CommandC*& command);
    // Leaves for the viewer or the main menu, asking first when changed.
    void leave(CommandC*& command, bool toMainMenu);
    CommandC* replaceBy(DialogAdgC* dialog);
    FSCodelistC* record() const;
    void focusField(std::int16_t id);

    DamApplC* m_application;
    FixStringT m_code;
    FixStringT m_description;
    FixStringT m_initialCode;
    std::int16_t m_number;
    std::int16_t m_initialNumber;
    FixStringT m_numberText;
    FixStringT m_names[ATTRIBUTES];
    FixStringT m_values[ATTRIBUTES];
    bool m_modified;
    bool m_editMode;
    bool m_firstActivation;
    UserCmdC m_command;
    StringAdgC* m_codeField;
    StringAdgC* m_descriptionField;
    StringAdgC* m_nameFields[ATTRIBUTES];
    StringAdgC* m_valueFields[ATTRIBUTES];
    StringAdgC* m_numberField;
    SoftkeysAdgC* m_softkeys;
};
