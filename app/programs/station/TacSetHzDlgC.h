#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class PointNoAdgC;
class SoftkeysAdgC;

// Set Hz (dialog 2790): sets the horizontal circle to an entered direction
// towards a backsight point, writes the orientation to the instrument and
// records it in the current job. Opened over a program's dialog; closes
// itself when the circle was set.
class TacSetHzDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2790;
    static constexpr std::int16_t HZ_FIELD = 2791;
    static constexpr std::int16_t POINT_ID_FIELD = 2792;
    static constexpr std::int16_t SOFTKEY_BAR = 2793;
    static constexpr std::int16_t SOFTKEY_HZ0 = 2794;
    static constexpr std::int16_t SOFTKEY_SET = 2795;

    // Callers pass INVALID_DOUBLE: the dialog then offers the current Hz.
    TacSetHzDlgC(std::uint8_t programCode, double hz);
    ~TacSetHzDlgC() override;
    TacSetHzDlgC(const TacSetHzDlgC&) = delete;
    TacSetHzDlgC& operator=(const TacSetHzDlgC&) = delete;

    void activate() override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

    // Sets the circle; the dialog closes when it was set, else beeps.
    void setHz(CommandC*& command);
    bool isHzSet() const { return m_hzSet; }
    double getHz() const { return m_hz; }
    void setEnteredHz(double hz) { m_hz = hz; }
    FixStringT& getBacksightId() { return m_backsightId; }

private:
    double m_hz;
    FixStringT m_backsightId;
    std::uint8_t m_programCode;
    bool m_firstActivation;
    bool m_hzSet;
    UserCmdC m_command;
    AngleAdgC* m_hzField;
    PointNoAdgC* m_pointIdField;
    SoftkeysAdgC* m_softkeys;
};
