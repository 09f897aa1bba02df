#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class AngleDifferenceAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The result of the collimation, vertical index or tilting axis (8080): the
// stored value, the value the sets give, the companion value and the
// computation's second value. Set (8090) computes again and stores, then
// stamps the date; next set (8091) measures one more set (at most ten).
// A computation that failed on activation is reported only at set.
class CalResultDlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8080;
    static constexpr std::int16_t TITLE = 8081;
    static constexpr std::int16_t LINE1 = 8082;
    static constexpr std::int16_t LINE2 = 8083;
    static constexpr std::int16_t CURRENT = 8084;
    static constexpr std::int16_t NEW_VALUE = 8085;
    static constexpr std::int16_t COMPANION = 8086;
    static constexpr std::int16_t SECOND = 8087;
    static constexpr std::int16_t SETS = 8088;
    static constexpr std::int16_t SOFTKEY_BAR = 8089;
    static constexpr std::int16_t KEY_SET = 8090;
    static constexpr std::int16_t KEY_NEXT_SET = 8091;
    static constexpr std::int16_t STATUS_NOT_STARTED = 26;

    CalResultDlgC(CalApplC* application, std::int16_t mode);
    ~CalResultDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    void start();
    CommandC* onSet();
    CommandC* onNextSet();

    std::int16_t getStatus() const { return m_status; }
    double getCurrent() const { return m_values[0]; }
    double getNewValue() const { return m_values[1]; }
    double getCompanion() const { return m_values[2]; }
    double getSecond() const { return m_values[3]; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    short compute(bool store);

    UserCmdC m_command;
    std::int16_t m_status;
    double m_values[4];
    FixStringT m_line1;
    FixStringT m_line2;
    FixStringT m_setsText;
    StringAdgC* m_line1Field;
    StringAdgC* m_line2Field;
    AngleDifferenceAdgC* m_fields[4];
    StringAdgC* m_setsField;
    SoftkeysAdgC* m_softkeys;
};
