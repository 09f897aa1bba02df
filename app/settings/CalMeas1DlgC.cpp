#include "app/settings/CalMeas1DlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/settings/CalApplC.h"
#include "app/settings/CalDsp1DlgC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CALMEAS1_GON = 3.14159265358979323846 / 200.0;
constexpr unsigned short CALMEAS1_HZ = 21;
constexpr unsigned short CALMEAS1_V = 22;

// Strictly between the bounds, in gon.
bool calMeas1Inside(double v, double lowGon, double highGon)
{
    // The bounds themselves are outside: exactly 95 gon fails a range of 95 to 105.
    return v > lowGon * CALMEAS1_GON && v < highGon * CALMEAS1_GON;
}
} // namespace

// The first set checks only the vertical angle; later sets compare both angles with h1 and v1. The
// horizontal check does not wrap: 399 gon against 1 gon differs by 398 and is refused, although
// the directions lie 2 gon apart.
CalMeas1DlgC::AimT CalMeas1DlgC::checkAim(std::int16_t mode, std::int16_t setIndex, double hz, double v, double h1,
                                          double v1)
{
    const bool level = mode == CalApplC::MODE_HZ_COLLIMATION || mode == CalApplC::MODE_V_INDEX;
    const bool steep = mode == CalApplC::MODE_TILTING_AXIS;
    if (setIndex == 0)
    {
        // Modes that are neither level nor steep accept any vertical angle here. For a level mode
        // 100 or 300 gon passes and 110 gon is refused.
        bool inRange = true;
        if (level)
            inRange = calMeas1Inside(v, 95.0, 105.0) || calMeas1Inside(v, 295.0, 305.0);
        else if (steep)
            inRange = calMeas1Inside(v, 30.0, 70.0) || calMeas1Inside(v, 130.0, 170.0) ||
                      calMeas1Inside(v, 230.0, 270.0) || calMeas1Inside(v, 330.0, 370.0);
        return inRange ? AIM_OK : AIM_V_REFUSED;
    }
    // Later sets aim at the first set's target again.
    const double window = level ? 5.0 : steep ? 20.0 : -1.0;
    // A negative window switches the vertical check off. With v1 at 98 gon a level mode accepts
    // values between 93 and 103 gon. Writing the test as a negated range also refuses a NaN.
    if (window > 0.0 && !(v > v1 - window * CALMEAS1_GON && v < v1 + window * CALMEAS1_GON))
        return AIM_V_REFUSED;
    // The plain difference: a reading across the zero direction is refused.
    if (!(std::fabs(hz - h1) < 5.0 * CALMEAS1_GON))
        return AIM_HZ_REFUSED;
    return AIM_OK;
}

CalMeas1DlgC::CalMeas1DlgC(CalApplC* application, std::int16_t mode)
    : CalBaseDlgC(DIALOG_ID, application, mode), m_command(CMD_KIND_USER, DIALOG_ID), m_hz(INVALID_DOUBLE),
      m_v(INVALID_DOUBLE), m_firstHz(INVALID_DOUBLE), m_firstV(INVALID_DOUBLE), m_activated(false)
{
    // Fetched for every set, but checkAim() uses them only from the second set on.
    m_app->getFirstSetAngles(m_firstHz, m_firstV);
    addTitle(TITLE);
    m_line1Field = addCentredLine(LINE1, m_line1, 8001);
    m_line2Field = addCentredLine(LINE2, m_line2, 8002);
    m_hzField = new AngleAdgC(HZ_FIELD, &m_hz, nullptr, CALMEAS1_HZ);
    m_vField = new AngleAdgC(V_FIELD, &m_v, nullptr, CALMEAS1_V);
    m_setText.format("%d", static_cast<int>(m_app->getSetIndex() + 1));
    m_setField = new StringAdgC(SET_FIELD, &m_setText, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_MEASURE, &m_command);
}

CalMeas1DlgC::~CalMeas1DlgC()
{
    hide();
    delete m_softkeys;
    delete m_setField;
    delete m_vField;
    delete m_hzField;
    delete m_line2Field;
    delete m_line1Field;
}

void CalMeas1DlgC::activate()
{
    // The calibration tilt state is applied once, on the first activation of the first set; coming
    // back to this dialog or opening a later set does not apply it again.
    if (!m_activated && m_app->getSetIndex() == 0)
        m_app->applyCalibrationTiltState();
    m_activated = true;
    devMeasAngle();
    refreshAngles();
    CalBaseDlgC::activate();
}

void CalMeas1DlgC::refreshAngles()
{
    double display = 0.0;
    getSysValueOrInvalid(CALMEAS1_HZ, VALUE_CURRENT, display, m_hz);
    getSysValueOrInvalid(CALMEAS1_V, VALUE_CURRENT, display, m_v);
}

CommandC* CalMeas1DlgC::measure()
{
    const std::int16_t set = m_app->getSetIndex();
    double hz = INVALID_DOUBLE;
    double v = INVALID_DOUBLE;
    {
        // The block limits the busy state to the compensator check and the two readings, so it has
        // ended before a refusal box can appear.
        BusyStateGuardC busy;
        if (checkCompensatorInRange(true) == 0)
            return nullptr;
        double display = 0.0;
        getSysValueRetry(CALMEAS1_HZ, VALUE_CURRENT, display, hz);
        getSysValueRetry(CALMEAS1_V, VALUE_CURRENT, display, v);
    }
    // Judges the readings just taken, not the displayed m_hz and m_v, which may be older.
    const AimT aim = checkAim(m_mode, set, hz, v, m_firstHz, m_firstV);
    if (refuseAim(aim))
        return nullptr;
    if (CommandC* failed = storeFace(true))
        return failed;
    // Remembered only after the first set's face was stored; CalDsp1DlgC compares against it to
    // detect the change of face.
    if (set == 0)
        m_app->storeStartFace();
    return replaceWith(new CalDsp1DlgC(m_app, m_mode));
}

void CalMeas1DlgC::handleEvent(EventC* event, CommandC*& command)
{
    if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
    {
        refreshAngles();
        command = new NopCmdC();
        return;
    }
    // The base class goes first, so the trigger key measures only if no command has come from
    // there.
    CalBaseDlgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (command == nullptr && key != nullptr && key->getKeyCode() == KEY_TRIGGER_1)
    {
        command = measure();
        if (command == nullptr)
            command = new NopCmdC();
    }
}

void CalMeas1DlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        CalBaseDlgC::filterCommand(command);
        return;
    }
    // Target and pressed key must be read before the command is deleted.
    const bool measureKey = command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_MEASURE;
    delete command;
    command = measureKey ? measure() : nullptr;
    if (command == nullptr)
        command = new NopCmdC();
}
