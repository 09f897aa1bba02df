#pragma once
#include <cstdint>

#include "app/framework/UserApplicationC.h"

class CodeListManagerC;
class CseSelectDlgC;
class DialogAdgC;
class KeyEvtC;

// The free coding application, pushed over the running field program when
// the code needs more than the code fields of the measuring dialog: mode 1
// chooses a code from the code list, mode 2 enters the attributes of the
// chosen code (mandatory ones above all). Its one dialog, the coding
// selection dialog, also records a code on its own and adds a typed code to
// the code list. It ends itself; the program below resumes.
class CodingApplC : public UserApplicationC
{
public:
    static constexpr std::int32_t MODE_SELECT = 1;
    static constexpr std::int32_t MODE_ATTRIBUTES = 2;
    static constexpr std::int32_t STATE_NEW = 0;
    static constexpr std::int32_t STATE_SHOWN = 1;
    static constexpr std::int32_t STATE_DONE = 2;
    // The name of a code list the free coding creates, and its number.
    static constexpr const char* NEW_CODE_LIST_NAME = "Korvex";
    static constexpr std::int32_t NEW_CODE_LIST_NO = 1000;

    CodingApplC();
    explicit CodingApplC(std::int32_t mode);
    ~CodingApplC() override;
    CodingApplC(const CodingApplC&) = delete;
    CodingApplC& operator=(const CodingApplC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool start() override;
    bool stop() override;
    virtual bool topDialogCanShow() const { return isTopDialogUsable(); }

    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t getMode() const { return m_mode; }
    std::int32_t getState() const { return m_state; }
    bool isRunning() const { return m_running != 0; }
    CseSelectDlgC* getSelectDialog() const { return m_selectDlg; }

    // Each answers the state to show next (1 stays, 2 ends).
    std::int32_t accept();
    std::int32_t cancel();
    std::int32_t recordFreeCode();
    void addToCodeList();

private:
    void showState(std::int32_t state);
    void handleKey(const KeyEvtC& key, CommandC*& command);
    void onDialogAnswer(CommandC*& command);
    void closePushedDialog();
    // Focus on the first mandatory attribute, else the first not fixed, and
    // the fixed fields marked.
    void focusAttributes();
    static CommandC* makeEndCommand();

    std::int32_t m_mode;
    std::int32_t m_state;
    std::uint8_t m_running;
    DialogAdgC* m_pushed;
    CseSelectDlgC* m_selectDlg;
    CodeListManagerC* m_manager;
};
