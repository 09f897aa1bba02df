#pragma once
#include <cstdint>

#include "app/framework/UserDialogAdgC.h"
#include "app/programs/survey/StoCmdC.h"

class AutoNumTextAdgC;
class SoftkeysAdgC;

// The tolerance program's menu (19479): line 19480 or softkey 19483 answer
// 0 (the set the job uses), line 19481 or softkey 19484 answer 1 (edit the
// sets), through the pending StoCmdC.
class TolUGTolerancesDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 19479;
    static constexpr std::int16_t VIEW_LINE = 19480;
    static constexpr std::int16_t EDIT_LINE = 19481;
    static constexpr std::int16_t SOFTKEY_BAR = 19482;
    static constexpr std::int16_t KEY_VIEW = 19483;
    static constexpr std::int16_t KEY_EDIT = 19484;

    TolUGTolerancesDlgC();
    ~TolUGTolerancesDlgC() override;
    TolUGTolerancesDlgC(const TolUGTolerancesDlgC&) = delete;
    TolUGTolerancesDlgC& operator=(const TolUGTolerancesDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    StoCmdC m_command;
    AutoNumTextAdgC* m_viewLine;
    AutoNumTextAdgC* m_editLine;
    SoftkeysAdgC* m_softkeys;
};
