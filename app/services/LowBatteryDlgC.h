#pragma once
#include "app/framework/UserCmdC.h"
#include "app/services/TableMsgBoxC.h"

// Message box 22210: the battery is nearly empty and the only way out is
// switching off, by its softkey (22212) or by F4. Every other key, ESC
// included, is ignored.
class LowBatteryDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t POWER_OFF_SOFTKEY = 22212;

    LowBatteryDlgC();
    ~LowBatteryDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    void onSoftkeyCommand(CommandC*& command) override;

    // The user command (kind 1000) its softkey is bound to a second time;
    // one for the library's life.
    static UserCmdC& sharedPowerOffCommand();
};
