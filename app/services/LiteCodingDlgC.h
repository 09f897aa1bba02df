#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class CodeListManagerC;
class FSCodingSchemeC;
class FSCodingValueC;
class TimeStampT;
class QuickCodeInputC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The base of the measuring dialogs that show and edit the current code:
// the code line that steps through the code list, the search and filter
// fields, the free-code field, the description, the two-digit code number
// and the position in the list. The adget ids are relative to the base id b
// given to the constructor: b + 1 the code softkey, b + 2 search, b + 4
// filter, b + 5 code line, b + 6 position, b + 7 free code, b + 8
// description, b + 9 code number, b + 10 the code line's label, b + 11 the
// softkey bar. The harder cases go to the free coding application.
class LiteCodingDlgC : public UserDialogAdgC
{
public:
    // Offsets of the adget ids from the base id.
    static constexpr std::int16_t CODE_SOFTKEY = 1;
    static constexpr std::int16_t SEARCH_FIELD = 2;
    static constexpr std::int16_t FILTER_FIELD = 4;
    static constexpr std::int16_t CODE_LINE = 5;
    static constexpr std::int16_t POSITION_FIELD = 6;
    static constexpr std::int16_t FREE_CODE_FIELD = 7;
    static constexpr std::int16_t DESCRIPTION_FIELD = 8;
    static constexpr std::int16_t CODE_NO_FIELD = 9;
    static constexpr std::int16_t LABEL_FIELD = 10;
    static constexpr std::int16_t SOFTKEY_BAR = 11;
    // Language texts of the code line's label: a code shown, none.
    static constexpr TEXT_ID LABEL_CODE = 178;
    static constexpr TEXT_ID LABEL_NO_CODE = 179;

    LiteCodingDlgC(std::int16_t dialogId, std::int16_t baseId, bool selectionDialog);
    ~LiteCodingDlgC() override;
    LiteCodingDlgC(const LiteCodingDlgC&) = delete;
    LiteCodingDlgC& operator=(const LiteCodingDlgC&) = delete;

    // The dialog's event entry, command filter, usability, activation and
    // deactivation run onEvent, onCommand, isValid, refresh and close.
    void handleEvent(EventC* event, CommandC*& command) override { onEvent(event, command); }
    void filterCommand(CommandC*& command) override { onCommand(command); }
    bool isUsable() const override { return isValid(); }
    void activate() override { refresh(); }
    void deactivate() override { close(); }
    // Key events go to the focused field, then to handleCodeEvent.
    virtual void onEvent(EventC* event, CommandC*& command);
    // User commands (kind 1000) go to handleCodeCommand.
    virtual void onCommand(CommandC*& command);
    virtual bool isValid() const;
    // refreshCodeFields, then the dialog's own activation.
    void refresh();
    // Deletes the quick-code input, then the dialog's own deactivation.
    void close();
    virtual void updateCodeDisplay();
    virtual void setCodeFieldsState(std::int32_t state);

    // Key events after the focused field: the quick code and stepping
    // through the code list on the code line.
    void handleCodeEvent(EventC* event, CommandC*& command);
    void handleCodeCommand(CommandC*& command);
    // The operator typed a code or a pattern (command null: the free-code
    // field's text).
    void searchCode(CommandC*& command);
    void refreshCodeFields();
    void startAttributeEntry(CommandC*& command, std::int32_t mode);

    void toggleQuickCode(CommandC*& command);
    void setQuickCodeActive(bool on, bool show);
    void showQuickCodeState(bool withBox);
    bool isQuickCodeActive() const { return m_quickCodeActive != 0; }
    void applyQuickCodeState() const;
    QuickCodeInputC* getQuickCodeInput() const { return m_quickCode; }

    // Forwarders to the code list manager for derived dialogs.
    void storeCodeToSysText();
    void loadCodeFromSysText();
    bool recordCode(const TimeStampT& timeStamp, std::uint8_t appId, std::uint8_t subId, const char* pointId,
                    const char* jobName);
    void setCodeChanged(bool on);
    bool isCodeChanged() const;
    bool hasMandatoryAttribute() const;
    void writeSchemeRecord(FSCodingSchemeC* record) const;
    void writeCodeRecord(FSCodingValueC* record) const;

    void setAnswer(std::int32_t answer) { m_answer = answer; }
    std::int32_t getAnswer() const { return m_answer; }
    std::int16_t getBaseId() const { return m_baseId; }
    bool isSelectionDialog() const { return m_selectionDialog != 0; }
    CodeListManagerC* getManager() const { return m_manager; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }
    SelectionListAdgC& getCodeLine() const { return *m_codeLine; }
    StringAdgC& getField(std::int16_t offset) const;
    // 0 search, 1 filter, 2 code line, 3 position, 4 free code, 5
    // description, 6 code number, 7 label.
    FixStringT& getString(int index) { return m_strings[index]; }
    const FixStringT& getString(int index) const { return m_strings[index]; }
    UserCmdC& getFieldCommand() { return m_fieldCommand; }

protected:
    // The text of the field a command came from, as 8-bit text.
    int setFilterOrWarn(const FixStringT& text);

private:
    static constexpr int STRINGS = 8;

    std::uint8_t m_selectionDialog;
    CodeListManagerC* m_manager;
    FixStringT m_strings[STRINGS];
    UserCmdC m_softkeyCommand;
    UserCmdC m_fieldCommand;
    std::int16_t m_baseId;
    SoftkeysAdgC* m_softkeys;
    StringAdgC* m_searchField;
    StringAdgC* m_filterField;
    SelectionListAdgC* m_codeLine;
    StringAdgC* m_positionField;
    StringAdgC* m_freeCodeField;
    StringAdgC* m_descriptionField;
    StringAdgC* m_codeNoField;
    StringAdgC* m_labelField;
    std::int32_t m_answer;
    QuickCodeInputC* m_quickCode;
    std::uint8_t m_quickCodeActive;
};

// Before recording: 1 when recording may go on; otherwise beeps, shows the
// unserved-mandatory box, puts the attribute entry in place of the command
// and answers 0.
int checkMandatoryAttributes(LiteCodingDlgC* dialog, CommandC*& command);
// Whether the code is recorded before the measurement (status 138 = 0).
bool isCodeRecordedFirst();
