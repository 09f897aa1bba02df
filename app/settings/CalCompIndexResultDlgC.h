#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class AngleDifferenceAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The result of the compensator index (8100): three rows (vertical index,
// first and second compensator index) of four columns (stored, new,
// companion, second value). Set (8115) stores the vertical index, then both
// compensator indexes, and stamps the date; next set (8116) as in the
// other results.
class CalCompIndexResultDlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8100;
    static constexpr std::int16_t FIRST_FIELD = 8101;
    static constexpr int FIELDS = 12;
    static constexpr std::int16_t SETS = 8113;
    static constexpr std::int16_t SOFTKEY_BAR = 8114;
    static constexpr std::int16_t KEY_SET = 8115;
    static constexpr std::int16_t KEY_NEXT_SET = 8116;
    static constexpr std::int16_t STATUS_NOT_STARTED = 26;

    explicit CalCompIndexResultDlgC(CalApplC* application);
    ~CalCompIndexResultDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    void start();
    CommandC* onSet();
    CommandC* onNextSet();

    std::int16_t getStatus() const { return m_status; }
    // Field 8101 + index.
    double getField(int index) const { return m_values[index]; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    UserCmdC m_command;
    std::int16_t m_status;
    double m_values[FIELDS];
    FixStringT m_setsText;
    AngleDifferenceAdgC* m_fields[FIELDS];
    StringAdgC* m_setsField;
    SoftkeysAdgC* m_softkeys;
};
