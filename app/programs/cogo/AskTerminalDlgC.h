#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class COGOApplC;
class SoftkeysAdgC;

// The question when a COGO result is left unrecorded (11381): a new input
// dialog of the task (the result dropped) or back to the result. It can be
// left only by its two softkeys.
class AskTerminalDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11381;
    static constexpr std::int16_t SOFTKEY_BAR = 11382;
    static constexpr std::int16_t KEY_RESULT = 11383;
    static constexpr std::int16_t KEY_NEW_INPUT = 11384;

    explicit AskTerminalDlgC(COGOApplC* application);
    ~AskTerminalDlgC() override;
    AskTerminalDlgC(const AskTerminalDlgC&) = delete;
    AskTerminalDlgC& operator=(const AskTerminalDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    COGOApplC* m_application;
    UserCmdC m_command;
    FixStringT m_title;
    SoftkeysAdgC* m_softkeys;
};
