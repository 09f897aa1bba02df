/*
 * Takes the face II reading that completes a set and leads to the result. It compares the live
 * angles with those of face I: the vertical angle should mirror to 400 gon minus the first, and
 * the horizontal one should lie 200 gon away. refreshAngles() shows the remaining differences as
 * an aiming aid, while measure() reads again, checks the aim, stores the face and picks the result
 * dialog. As in CalMeas1DlgC, a null command means the dialog stays.
 */
#include "app/settings/CalMeas2DlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuredValues.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalCompIndexResultDlgC.h"
#include "app/settings/CalMeas1DlgC.h"
#include "app/settings/CalResultDlgC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CALMEAS2_GON = 3.14159265358979323846 / 200.0;
constexpr unsigned short CALMEAS2_HZ = 21;
constexpr unsigned short CALMEAS2_V = 22;
} // namespace

// With v1 at 98 gon the mirrored angle is 302, so a level mode accepts values between 297 and 307
// gon. Modes with a negative window skip the vertical check and test only the horizontal angle.
int CalMeas2DlgC::checkAim(std::int16_t mode, double hz, double v, double h1, double v1)
{
    const bool level = mode == CalApplC::MODE_HZ_COLLIMATION || mode == CalApplC::MODE_V_INDEX;
    const double window = level ? 5.0 : mode == CalApplC::MODE_TILTING_AXIS ? 20.0 : -1.0;
    const double turned = 400.0 * CALMEAS2_GON - v1;
    if (window > 0.0 && !(v > turned - window * CALMEAS2_GON && v < turned + window * CALMEAS2_GON))
        return CalMeas1DlgC::AIM_V_REFUSED;
    // The zero direction needs no special case for readings within one circle: a turn of 202 gon
    // shows as a difference of 202 or, across zero, 198, and the window around 200 holds both.
    const double across = std::fabs(hz - h1);
    if (!(across > 195.0 * CALMEAS2_GON && across < 205.0 * CALMEAS2_GON))
        return CalMeas1DlgC::AIM_HZ_REFUSED;
    return CalMeas1DlgC::AIM_OK;
}

// Brings a difference into the half circle either side of zero by at most one full turn: 398 gon
// becomes -2 and -399 becomes 1, while exactly 200 stays. Larger multiples of a turn are not
// reduced.
double CalMeas2DlgC::reduceHzDifference(double difference)
{
    if (std::fabs(difference) > 200.0 * CALMEAS2_GON)
        difference += difference > 0.0 ? -400.0 * CALMEAS2_GON : 400.0 * CALMEAS2_GON;
    return difference;
}

CalMeas2DlgC::CalMeas2DlgC(CalApplC* application, std::int16_t mode)
    : CalBaseDlgC(DIALOG_ID, application, mode), m_command(CMD_KIND_USER, DIALOG_ID), m_hz(INVALID_DOUBLE),
      m_v(INVALID_DOUBLE), m_hzDifference(INVALID_DOUBLE), m_vDifference(INVALID_DOUBLE), m_firstHz(INVALID_DOUBLE),
      m_firstV(INVALID_DOUBLE)
{
    m_app->getFirstSetAngles(m_firstHz, m_firstV, true);
    addTitle(TITLE);
    m_line1Field = addCentredLine(LINE1, m_line1, 8014);
    m_line2Field = addCentredLine(LINE2, m_line2, 8002);
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, nullptr, CALMEAS2_HZ);
    m_vField = new AngleAdgC(V_FIELD, &m_v, nullptr, CALMEAS2_V);
    m_hzDifferenceField = new AngleDifferenceAdgC(HZ_DIFFERENCE, &m_hzDifference, nullptr, 0);
    m_vDifferenceField = new AngleDifferenceAdgC(V_DIFFERENCE, &m_vDifference, nullptr, 0);
    m_setText.format("%d", static_cast<int>(m_app->getSetIndex() + 1));
    m_setField = new StringAdgC(SET_FIELD, &m_setText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_MEASURE, &m_command);
}

CalMeas2DlgC::~CalMeas2DlgC()
{
    hide();
    delete m_softkeys;
    delete m_setField;
    delete m_vDifferenceField;
    delete m_hzDifferenceField;
    delete m_vField;
    delete m_hzField;
    delete m_line2Field;
    delete m_line1Field;
}

void CalMeas2DlgC::activate()
{
    devMeasAngle();
    // Fills the values before the base class activates the dialog.
    refreshAngles();
    CalBaseDlgC::activate();
}

void CalMeas2DlgC::refreshAngles()
{
    double display = 0.0;
    getSysValueOrInvalid(CALMEAS2_HZ, VALUE_CURRENT, display, m_hz);
    getSysValueOrInvalid(CALMEAS2_V, VALUE_CURRENT, display, m_v);
    // INVALID_DOUBLE serves as an upper limit here: if one of the four angles is not below it,
    // both differences are marked invalid instead of being computed from it.
    const bool known = m_hz < INVALID_DOUBLE && m_v < INVALID_DOUBLE && m_firstHz < INVALID_DOUBLE &&
                       m_firstV < INVALID_DOUBLE;
    m_hzDifference = known ? reduceHzDifference(m_firstHz + 200.0 * CALMEAS2_GON - m_hz) : INVALID_DOUBLE;
    m_vDifference = known ? (400.0 * CALMEAS2_GON - m_firstV) - m_v : INVALID_DOUBLE;
}

CommandC* CalMeas2DlgC::measure()
{
    double hz = INVALID_DOUBLE;
    double v = INVALID_DOUBLE;
    {
        // Ends with the block, before the aim is judged and a box may open.
        BusyStateGuardC busy;
        double display = 0.0;
        getSysValueRetry(CALMEAS2_HZ, VALUE_CURRENT, display, hz);
        getSysValueRetry(CALMEAS2_V, VALUE_CURRENT, display, v);
    }
    const int aim = checkAim(m_mode, hz, v, m_firstHz, m_firstV);
    if (refuseAim(aim))
        return nullptr;
    // A non-null command means storing failed and already leads back to the menu, so no result
    // dialog is built.
    if (CommandC* failed = storeFace(false))
        return failed;
    // The compensator index has a result dialog of its own, which fixes the mode itself; the other
    // procedures share one and pass the mode along.
    if (m_mode == CalApplC::MODE_COMP_INDEX)
        return replaceWith(new CalCompIndexResultDlgC(m_app));
    return replaceWith(new CalResultDlgC(m_app, m_mode));
}

void CalMeas2DlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Each measurement updates the differences while the user aims; the event is consumed and goes
    // no further.
    if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
    {
        refreshAngles();
        command = new NopCmdC();
        return;
    }
    CalBaseDlgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // A command already set by the base class takes precedence over the trigger key.
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_TRIGGER_1)
    {
        command = measure();
        if (command == nullptr)
            command = new NopCmdC();
    }
}

void CalMeas2DlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    // Both reads depend on the command or its origin, so they come before the deletion. Other user
    // commands of this dialog become a no-op.
    const bool measureKey = command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_MEASURE;
    delete command;
    command = measureKey ? measure() : nullptr;
    if (command == nullptr)
        command = new NopCmdC();
}
