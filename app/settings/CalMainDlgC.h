#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class AutoNumTextAdgC;
class SoftkeysAdgC;

// The calibration menu (8000): the four procedures, the stored values and
// the reminder, as numbered lines (8001 to 8006) and as softkeys (8008 to
// 8013). Every activation puts the compensator and corrections back as they
// were before a procedure changed them.
class CalMainDlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8000;
    static constexpr std::int16_t FIRST_ITEM = 8001;
    static constexpr std::int16_t ITEMS = 6;
    static constexpr std::int16_t SOFTKEY_BAR = 8007;
    static constexpr std::int16_t FIRST_SOFTKEY = 8008;
    static constexpr std::int16_t VIEW_ITEM = 8005;
    static constexpr std::int16_t REMINDER_ITEM = 8006;

    explicit CalMainDlgC(CalApplC* application);
    ~CalMainDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    // The menu's choice of item 8001 to 8006: the next dialog's command.
    CommandC* handleUserCmd(std::int16_t item);
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    UserCmdC m_command;
    AutoNumTextAdgC* m_items[ITEMS];
    SoftkeysAdgC* m_softkeys;
};
