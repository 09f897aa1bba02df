#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class AngleDifferenceAdgC;
class SoftkeysAdgC;

// The stored calibration values (8020): collimation, vertical index,
// tilting axis and the two compensator indexes, then their companion
// values; read again at every activation, a value that cannot be read
// shows none. Back (8032) returns to the menu.
class CalViewDlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8020;
    static constexpr std::int16_t FIRST_FIELD = 8021;
    static constexpr int FIELDS = 10;
    static constexpr std::int16_t SOFTKEY_BAR = 8031;
    static constexpr std::int16_t KEY_BACK = 8032;
    // The system values of fields 8021 to 8030.
    static const unsigned short VALUE_IDS[FIELDS];

    explicit CalViewDlgC(CalApplC* application);
    ~CalViewDlgC() override;

    void filterCommand(CommandC*& command) override;
    void activate() override;

    double getValue(int field) const { return m_values[field]; }

private:
    UserCmdC m_command;
    double m_values[FIELDS];
    AngleDifferenceAdgC* m_fields[FIELDS];
    SoftkeysAdgC* m_softkeys;
};
