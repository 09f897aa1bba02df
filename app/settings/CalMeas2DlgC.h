#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/settings/CalBaseDlgC.h"

class AngleAdgC;
class AngleDifferenceAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Face II of a set (8060): the running angles and their differences to
// face I of the first set; measure (8070 or the trigger key) checks the aim
// against that face I turned over and stores the face, then the result
// follows.
class CalMeas2DlgC : public CalBaseDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8060;
    static constexpr std::int16_t TITLE = 8061;
    static constexpr std::int16_t LINE1 = 8062;
    static constexpr std::int16_t LINE2 = 8063;
    static constexpr std::int16_t HZ_FIELD = 8064;
    static constexpr std::int16_t V_FIELD = 8065;
    static constexpr std::int16_t HZ_DIFFERENCE = 8066;
    static constexpr std::int16_t V_DIFFERENCE = 8067;
    static constexpr std::int16_t SET_FIELD = 8068;
    static constexpr std::int16_t SOFTKEY_BAR = 8069;
    static constexpr std::int16_t KEY_MEASURE = 8070;

    // Radians; what CalMeas1DlgC::checkAim answers.
    static int checkAim(std::int16_t mode, double hz, double v, double h1, double v1);
    // A difference beyond half a turn either way brought back within it.
    static double reduceHzDifference(double difference);

    CalMeas2DlgC(CalApplC* application, std::int16_t mode);
    ~CalMeas2DlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    void activate() override;

    CommandC* measure();
    void refreshAngles();
    double getHzDifference() const { return m_hzDifference; }
    double getVDifference() const { return m_vDifference; }

private:
    UserCmdC m_command;
    double m_hz;
    double m_v;
    double m_hzDifference;
    double m_vDifference;
    double m_firstHz;
    double m_firstV;
    FixStringT m_line1;
    FixStringT m_line2;
    FixStringT m_setText;
    StringAdgC* m_line1Field;
    StringAdgC* m_line2Field;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    AngleDifferenceAdgC* m_hzDifferenceField;
    AngleDifferenceAdgC* m_vDifferenceField;
    StringAdgC* m_setField;
    SoftkeysAdgC* m_softkeys;
};
