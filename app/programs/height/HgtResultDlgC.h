#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class HgtApplC;
class LeafAdgC;
class SoftkeysAdgC;

// The result dialog (5100): the computed station height, its standard
// deviation and the current target's values and residual; next target,
// other face, measure again and set (5119, enter).
class HgtResultDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5100;
    static constexpr std::int16_t SOFTKEY_BAR = 5115;
    static constexpr std::int16_t KEY_NEXT = 5116;
    static constexpr std::int16_t KEY_OTHER_FACE = 5117;
    static constexpr std::int16_t KEY_AGAIN = 5118;
    static constexpr std::int16_t KEY_SET = 5119;
    // Fields 5103 to 5114 in id order.
    static constexpr int VALUES = 12;

    explicit HgtResultDlgC(HgtApplC& application);
    ~HgtResultDlgC() override;
    HgtResultDlgC(const HgtResultDlgC&) = delete;
    HgtResultDlgC& operator=(const HgtResultDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void onSoftkey(std::int16_t key, CommandC*& command);
    // 5103 + index.
    double getValue(int index) const { return m_values[index]; }

private:
    HgtApplC& m_app;
    FixStringT m_stationId;
    FixStringT m_targetId;
    double m_values[VALUES];
    UserCmdC m_command;
    LeafAdgC* m_stationField;
    LeafAdgC* m_targetField;
    LeafAdgC* m_valueFields[VALUES];
    SoftkeysAdgC* m_softkeys;
};
