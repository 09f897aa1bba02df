/*
 * Lets the operator aim at both edges of a cylinder, then at its middle, and measures the distance
 * there. Measurement events refresh the current angles, the tangent keys copy them, and once both
 * tangents are known the dialog shows how far the telescope is from the direction halfway between
 * them. The measure keys pass the readings and the station to the application's calculator, which
 * keeps the centre for the results. Softkey commands come back through filterCommand to onSoftkey.
 */
#include "app/programs/height/CylinderOffsetMeasDlgC.h"

#include <cmath>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/height/CylinderOffsetCalcC.h"
#include "app/programs/height/OSTCoordPointC.h"
#include "app/programs/height/OffsetDialogKeys.h"
#include "app/programs/height/OffsetMeasureApplC.h"
#include "app/programs/height/OstErrInfoC.h"
#include "app/programs/height/OstIdenticalPointMsgC.h"
#include "app/programs/height/OstNotPosC.h"
#include "app/services/ErrChangeFaceMsgC.h"
#include "app/services/ErrCheckDataMsgC.h"
#include "app/services/ErrToleranceExceededMsgC.h"
#include "app/services/GmpGeometry.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double CYLMEAS_PI = 3.141592653589793;
constexpr unsigned short CYLMEAS_HZ = 21;
constexpr unsigned short CYLMEAS_V = 22;
constexpr unsigned short CYLMEAS_SLOPE = 31;
constexpr unsigned short CYLMEAS_STATION_E = 84;
constexpr unsigned short CYLMEAS_STATION_N = 85;
constexpr unsigned short CYLMEAS_STATION_H = 86;
constexpr unsigned short CYLMEAS_INSTRUMENT_H = 88;
constexpr unsigned short CYLMEAS_VALID_DISTANCE = 160;
// The dialog values the application switches on.
constexpr std::int32_t CYLMEAS_SHOW_RESULTS = 0;
constexpr std::int32_t CYLMEAS_MEASURED = 1;

template <class BoxT, class... ArgsT>
void cylMeasRunBox(ArgsT... args)
{
    BoxT box(args...);
    box.run();
}

// The slot is refilled, not emptied, because handleEvent reads an empty slot as a key still to be
// handled.
void cylMeasNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}

double cylMeasRead(unsigned short id)
{
    double display = 0.0;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

// Any status but 0 discards the value, even if the call has written one.
double cylMeasReadRetry(unsigned short id)
{
    double display = 0.0;
    double value = INVALID_DOUBLE;
    if (getSysValueRetry(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return value;
}
} // namespace

CylinderOffsetMeasDlgC::CylinderOffsetMeasDlgC(OffsetMeasureApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(0, -1), m_leftHz(INVALID_DOUBLE),
      m_rightHz(INVALID_DOUBLE), m_leftV(INVALID_DOUBLE), m_rightV(INVALID_DOUBLE), m_currentV(INVALID_DOUBLE),
      m_currentHz(INVALID_DOUBLE), m_slopeDistance(INVALID_DOUBLE), m_directionDifference(INVALID_DOUBLE),
      m_centreDirection(INVALID_DOUBLE), m_addedDistance(application->getCalc().getAddedDistance())
{
    m_data.reset();
    clearDistanceMeasurement();
    // The adgets get the addresses of the dialog's members, so they work on those directly and
    // must not outlive the dialog.
    m_leftField = new AngleAdgC(LEFT_HZ, &m_leftHz, nullptr, 21);
    m_rightField = new AngleAdgC(RIGHT_HZ, &m_rightHz, nullptr, 21);
    m_slopeField = new DistanceAdgC(SLOPE_DISTANCE, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE);
    m_differenceField = new AngleDifferenceAdgC(DIRECTION_DIFFERENCE, &m_directionDifference, nullptr, 0);
    m_addedField = new DistanceAdgC(ADDED_DISTANCE, &m_addedDistance, nullptr, 0, 0.0);
    m_indicatorField = new StringAdgC(INDICATOR, &m_indicator, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // All keys share m_command, so filterCommand has to ask m_softkeys which one was pressed.
    for (std::int16_t key : {KEY_MEASURE_SHOW, KEY_LEFT_TANGENT, KEY_RIGHT_TANGENT, KEY_RESULTS, KEY_EDM, KEY_MEASURE})
        m_softkeys->addSoftkey(key, &m_command);
}

CylinderOffsetMeasDlgC::~CylinderOffsetMeasDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_indicatorField;
    delete m_addedField;
    delete m_differenceField;
    delete m_slopeField;
    delete m_rightField;
    delete m_leftField;
}

void CylinderOffsetMeasDlgC::activate()
{
    devMeasAngle();
    UserDialogAdgC::activate();
}

void CylinderOffsetMeasDlgC::deactivate()
{
    // Kept in the calculator, from where the constructor of the next dialog takes it again.
    m_app->getCalc().setAddedDistance(m_addedDistance);
    UserDialogAdgC::deactivate();
}

bool CylinderOffsetMeasDlgC::isSameFace(double first, double second)
{
    return (first < CYLMEAS_PI && second < CYLMEAS_PI) || (first > CYLMEAS_PI && second > CYLMEAS_PI);
}

// The turn from hz to the centre, at most half a turn either way and positive when the centre lies
// to the right. Centre 0.1 and hz 6.2 give -6.1, which normalizes to 0.18.
double CylinderOffsetMeasDlgC::directionDifference(double centre, double hz)
{
    if (!isValidDouble(centre) || !isValidDouble(hz))
        return INVALID_DOUBLE;
    double difference = centre - hz;
    normalizeAnglePi(difference);
    // Half a turn either way is shown as the positive one.
    if (difference <= -CYLMEAS_PI)
        difference += 2.0 * CYLMEAS_PI;
    return difference;
}

// Takes the middle of the tangents going from left to right, so that it also works across zero:
// left 6.2 and right 0.1 give a spread of 0.183 and a centre of 0.1 - 0.092 = 0.008. On failure
// the old centre direction is gone as well.
bool CylinderOffsetMeasDlgC::computeCentreDirection()
{
    m_centreDirection = INVALID_DOUBLE;
    double spread = m_rightHz - m_leftHz;
    normalizeAngle2Pi(spread);
    if (spread < MIN_SPREAD)
    {
        cylMeasRunBox<OstIdenticalPointMsgC>();
        return false;
    }
    // Half a turn or more means the tangents were taken the wrong way round: left 0.3 and right
    // 0.1 give -0.2, which becomes 6.08.
    if (spread >= CYLMEAS_PI)
    {
        cylMeasRunBox<OstNotPosC>();
        return false;
    }
    double centre = m_rightHz - spread * 0.5;
    normalizeAngle2Pi(centre);
    m_centreDirection = centre;
    return isValidDouble(m_centreDirection);
}

bool CylinderOffsetMeasDlgC::checkReady()
{
    if (!isValidDouble(m_leftHz) || !isValidDouble(m_rightHz))
    {
        cylMeasRunBox<ErrCheckDataMsgC>(true);
        return false;
    }
    // The difference follows each measurement event, so this tests the latest pointing of the
    // telescope, not the one at the last tangent.
    if (!isValidDouble(m_directionDifference) || std::fabs(m_directionDifference) > AIM_TOLERANCE)
    {
        cylMeasRunBox<ErrToleranceExceededMsgC>(true);
        return false;
    }
    return true;
}

// Reads the station anew for each measurement. The result is true even when coordinates are
// missing; the centre then lacks them too.
bool CylinderOffsetMeasDlgC::loadStation()
{
    // A missing station height stays missing: the centre then has no height,
    // and the station's value is left for the programs that own it.
    const double easting = cylMeasReadRetry(CYLMEAS_STATION_E);
    const double northing = cylMeasReadRetry(CYLMEAS_STATION_N);
    const double height = cylMeasReadRetry(CYLMEAS_STATION_H);
    double display = 0.0;
    double instrument = INVALID_DOUBLE;
    if (devGetSysValue(CYLMEAS_INSTRUMENT_H, VALUE_CURRENT, display, instrument) != 0)
        instrument = INVALID_DOUBLE;
    m_app->getCalc().setStation(OSTCoordPointC(easting, northing, height, instrument));
    return true;
}

void CylinderOffsetMeasDlgC::refreshIndicator()
{
    if (!isValidDouble(m_directionDifference))
        m_indicator.assignNarrow("--");
    else if (m_directionDifference >= INDICATOR_ZERO)
        m_indicator.loadText(TEXT_TURN_RIGHT);
    else
        m_indicator.loadText(TEXT_TURN_LEFT);
}

void CylinderOffsetMeasDlgC::takeTangent(bool left)
{
    double& hz = left ? m_leftHz : m_rightHz;
    double& v = left ? m_leftV : m_rightV;
    const double otherHz = left ? m_rightHz : m_leftHz;
    const double otherV = left ? m_rightV : m_leftV;
    if (isValidDouble(m_currentHz))
    {
        v = m_currentV;
        hz = m_currentHz;
        // A tangent taken in the other face is wiped again, while the earlier tangent stays.
        if (isValidDouble(otherV) && !isSameFace(v, otherV))
        {
            // Noted before v is cleared, for the message.
            const bool faceTwo = v > CYLMEAS_PI;
            hz = INVALID_DOUBLE;
            v = INVALID_DOUBLE;
            m_directionDifference = INVALID_DOUBLE;
            m_centreDirection = INVALID_DOUBLE;
            cylMeasRunBox<ErrChangeFaceMsgC>(faceTwo);
            return;
        }
        if (isValidDouble(otherHz))
        {
            if (!computeCentreDirection())
            {
                // The new tangent is refused; computeCentreDirection has already cleared the
                // centre direction and told the operator.
                m_directionDifference = INVALID_DOUBLE;
                hz = INVALID_DOUBLE;
                return;
            }
            m_directionDifference = directionDifference(m_centreDirection, m_currentHz);
        }
    }
    refreshIndicator();
}

// True means that the distance measurement succeeded, not that a centre exists. The results of
// setMeasurement and computeCylinderCenter are not looked at, and the calculator is left without a
// full centre if a reading was missing.
bool CylinderOffsetMeasDlgC::measureAndCompute()
{
    if (!checkReady())
        return false;
    if (runDistanceMeasurement(0) != 1)
        return false;
    double display = 0.0;
    m_slopeDistance = INVALID_DOUBLE;
    getSysValueOrInvalid(CYLMEAS_SLOPE, VALUE_LAST_MEASUREMENT, display, m_slopeDistance);
    // The pointing of the telescope itself, which checkReady has found within AIM_TOLERANCE of the
    // halfway direction; m_centreDirection does not enter the computation.
    m_data.m_centreHz = m_currentHz;
    m_data.m_v = m_currentV;
    m_data.m_slopeDistance = m_slopeDistance;
    m_data.m_leftHz = m_leftHz;
    m_data.m_rightHz = m_rightHz;
    m_data.m_addedDistance = m_addedDistance;
    CylinderOffsetCalcC& calc = m_app->getCalc();
    calc.setMeasurement(m_data);
    if (loadStation())
        calc.computeCylinderCenter();
    return true;
}

// The order matters: the difference comes from the new Hz and the indicator from the new
// difference. Until both tangents are taken the difference is missing and the indicator shows two
// dashes.
void CylinderOffsetMeasDlgC::onMeasurementEvent()
{
    m_currentHz = cylMeasRead(CYLMEAS_HZ);
    m_currentV = cylMeasRead(CYLMEAS_V);
    m_directionDifference = directionDifference(m_centreDirection, m_currentHz);
    refreshIndicator();
}

void CylinderOffsetMeasDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_LEFT_TANGENT:
    case KEY_RIGHT_TANGENT:
        cylMeasNop(command);
        takeTangent(key == KEY_LEFT_TANGENT);
        return;
    case KEY_MEASURE:
        cylMeasNop(command);
        measureAndCompute();
        return;
    case KEY_MEASURE_SHOW:
    {
        delete command;
        command = nullptr;
        if (!measureAndCompute())
        {
            command = new NopCmdC();
            return;
        }
        // The results show whatever the computation left, also nothing.
        auto* show = new UserDlgCmdC(0, CYLMEAS_MEASURED);
        show->setTarget(this);
        command = show;
        return;
    }
    case KEY_RESULTS:
    {
        delete command;
        // The results need a valid distance; without one a message box comes up and the dialog
        // stays.
        if (devGetStatusOr(CYLMEAS_VALID_DISTANCE, 0) == 1)
        {
            auto* show = new UserDlgCmdC(0, CYLMEAS_SHOW_RESULTS);
            show->setTarget(this);
            command = show;
            return;
        }
        command = new NopCmdC();
        cylMeasRunBox<OstErrInfoC>();
        return;
    }
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        delete command;
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(PROGRAM_CODE, 0) : nullptr,
                                      KEY_EDM);
        if (command != nullptr)
            command->setTarget(this);
        return;
    }
    default:
        cylMeasNop(command);
        return;
    }
}

void CylinderOffsetMeasDlgC::onKey(std::int32_t code, CommandC*& command)
{
    handleOffsetDialogKey(code, QUICK_FUNCTION_CODE, PROGRAM_CODE, m_app, command);
}

// The next handler gets key and measurement events first, and the dialog's own handling runs only
// if the slot is still empty. The command is filtered here at the end, as this path does not go
// through the base handler.
void CylinderOffsetMeasDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const bool measurement = key == nullptr && event != nullptr && event->getType() == UI_EVENT_MEASUREMENT;
    if (key == nullptr && !measurement)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        if (key != nullptr)
        {
            onKey(key->getKeyCode(), command);
        }
        else
        {
            onMeasurementEvent();
            command = new NopCmdC();
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void CylinderOffsetMeasDlgC::filterCommand(CommandC*& command)
{
    // The target tells a softkey press from the dialog's own UserDlgCmdC, whose target is this and
    // which goes on to the base class.
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}
