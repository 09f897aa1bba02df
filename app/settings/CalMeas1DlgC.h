#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class AngleAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Face I of a set (8040): the running angles, the set number and measure
// (8048 or the trigger key). The aim must lie within the procedure's range
// (the first set) or near face I of the first set (later sets); then the
// face is stored and the change of face follows.
class CalMeas1DlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8040;
    static constexpr std::int16_t TITLE = 8041;
    static constexpr std::int16_t LINE1 = 8042;
    static constexpr std::int16_t LINE2 = 8043;
    static constexpr std::int16_t HZ_FIELD = 8044;
    static constexpr std::int16_t V_FIELD = 8045;
    static constexpr std::int16_t SET_FIELD = 8046;
    static constexpr std::int16_t SOFTKEY_BAR = 8047;
    static constexpr std::int16_t KEY_MEASURE = 8048;

    // What an aim check answers.
    enum AimT
    {
        AIM_OK = 0,
        AIM_V_REFUSED = 1,
        AIM_HZ_REFUSED = 2,
    };
    // Radians; h1 and v1 are face I of the first set.
    static AimT checkAim(std::int16_t mode, std::int16_t setIndex, double hz, double v, double h1, double v1);

    CalMeas1DlgC(CalApplC* application, std::int16_t mode);
    ~CalMeas1DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;

    // The measure step: the command that leaves the dialog, or null when
    // it stays.
    CommandC* measure();
    void refreshAngles();
    double getHz() const { return m_hz; }
    double getV() const { return m_v; }
    const FixStringT& getSetText() const { return m_setText; }

private:
    UserCmdC m_command;
    double m_hz;
    double m_v;
    double m_firstHz;
    double m_firstV;
    bool m_activated;
    FixStringT m_line1;
    FixStringT m_line2;
    FixStringT m_setText;
    StringAdgC* m_line1Field;
    StringAdgC* m_line2Field;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    StringAdgC* m_setField;
    SoftkeysAdgC* m_softkeys;
};
