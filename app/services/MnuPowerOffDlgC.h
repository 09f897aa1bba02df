#pragma once
#include "app/framework/UserCmdC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 21500, the question shown for the power-off request: its
// first softkey (21502) or F4 switches off, its second (21503) or ESC
// answers 0. Other keys are ignored.
class MnuPowerOffDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t POWER_OFF_SOFTKEY = 21502;
    static constexpr std::int16_t KEEP_ON_SOFTKEY = 21503;

    MnuPowerOffDlgC();
    ~MnuPowerOffDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    void onSoftkeyCommand(CommandC*& command) override;

    // The user command (kind 1000) both softkeys are bound to a second
    // time; one for the library's life.
    static UserCmdC& sharedPowerOffCommand();
};
