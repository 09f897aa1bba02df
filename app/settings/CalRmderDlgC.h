#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class SelectionListAdgC;
class SoftkeysAdgC;

// The calibration reminder's interval (8140): off, 14 days, one, three or
// six months, one year (items 8145 to 8150, status 189). Back (8143) leaves
// it as it is; store (8144) writes the choice, unless the instrument holds
// the interval fixed: then the fixed-setting box, and the list shows the
// stored interval again.
class CalRmderDlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8140;
    static constexpr std::int16_t LIST = 8141;
    static constexpr std::int16_t SOFTKEY_BAR = 8142;
    static constexpr std::int16_t KEY_BACK = 8143;
    static constexpr std::int16_t KEY_STORE = 8144;
    static constexpr TEXT_ID FIRST_ITEM = 8145;
    static constexpr std::int16_t ITEMS = 6;
    static constexpr unsigned short INTERVAL_STATUS = 189;

    explicit CalRmderDlgC(CalApplC* application);
    ~CalRmderDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    // Store: the command that leaves, or null when the dialog stays.
    CommandC* onStore();
    // The list's choice of the stored interval (0 to 5).
    void selectStored();
    SelectionListAdgC& getList() const { return *m_list; }

private:
    UserCmdC m_command;
    SelectionListAdgC* m_list;
    SoftkeysAdgC* m_softkeys;
};
