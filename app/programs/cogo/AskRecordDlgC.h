#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class COGOApplC;
class SoftkeysAdgC;

// The question before a computed point is staked out (11365): record the
// task's entry and result first, or stake out without recording. Escape
// leaves the task for the program's set-up panel (the application's key).
class AskRecordDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11365;
    static constexpr std::int16_t SOFTKEY_BAR = 11366;
    static constexpr std::int16_t KEY_STAKE_ONLY = 11367;
    static constexpr std::int16_t KEY_RECORD_AND_STAKE = 11368;

    explicit AskRecordDlgC(COGOApplC* application);
    ~AskRecordDlgC() override;
    AskRecordDlgC(const AskRecordDlgC&) = delete;
    AskRecordDlgC& operator=(const AskRecordDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // The task's entry and then its result, by the task in progress; false
    // when either was not stored (their boxes shown) and for the inverse.
    bool recordTaskResult();

private:
    COGOApplC* m_application;
    UserCmdC m_command;
    SoftkeysAdgC* m_softkeys;
};
