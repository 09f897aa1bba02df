/*
 * Turns keys, measurements and field entries into road data for the measuring dialogs built on
 * this class. Key events go to the adgets, then the code handling, then onKey, and a resulting
 * command passes through onCommand, which sorts it by sender into field entries and softkeys. The
 * road data in m_data is shared with the application; the members hold what the fields show, the
 * interval as a positive number beside its sign text. measure() must succeed before a fixed point
 * can be recorded, and it clears the height-changed flag that blocks recording under a packed id.
 */
#include "app/programs/iproad/RodMeasureDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/iproad/RodApplC.h"
#include "app/programs/iproad/RodDataC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/programs/iproad/RodHrChangeMsgBoxC.h"
#include "app/programs/iproad/RodNoMeasureMsgBoxC.h"
#include "app/programs/iproad/RodOverWriteMsgBoxC.h"
#include "app/programs/iproad/RodSaveSuccessMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSIpRoadIteratorC.h"
#include "app/storage/FSReadWatchC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RODMEASURE_RECORDS_TO_SERIAL = 76;
constexpr unsigned short RODMEASURE_REFLECTOR_HEIGHT = 87;
constexpr std::uint8_t RODMEASURE_PROGRAM_CODE = 9;
} // namespace

// A failed status read counts as no serial output, so duplicate checks still run.
bool rodRecordsToSerial()
{
    short toSerial = 0;
    return devGetStatus(RODMEASURE_RECORDS_TO_SERIAL, toSerial) == 0 && toSerial != 0;
}

// The adgets get the addresses of this object's members, so a field's entry lands directly in the
// member. The command value -1 marks a field or softkey answer, as opposed to VALUE_BACK. The bar
// starts without softkeys here.
RodMeasureDlgC::RodMeasureDlgC(std::int16_t dialogId, RodApplC* application, std::int16_t reflectorId,
                               std::int16_t intervalId, std::int16_t directionId, std::int16_t softkeyBarId)
    : LiteCodingDlgC(dialogId, CODE_BASE, false), m_reflectorHeight(INVALID_DOUBLE), m_interval(20.0),
      m_application(application), m_data(application->getData()),
      m_command(static_cast<std::uint16_t>(dialogId), -1), m_measured(false), m_heightChanged(false)
{
    m_directionText.format("+");
    m_label.clear();
    rodCurrentJobName(m_jobName);
    m_reflectorField = new DistanceAdgC(reflectorId, &m_reflectorHeight, &m_command, 0, INVALID_DOUBLE);
    m_intervalField = new NumericAdgC(intervalId, &m_interval, &m_command);
    m_intervalField->setRange(1.0, 999.0);
    m_intervalField->setDecimals(0);
    m_directionField = new StringAdgC(directionId, &m_directionText, nullptr);
    m_bar = new SoftkeysAdgC(softkeyBarId);
}

// Hidden first, while the adgets that the widgets point at still exist.
RodMeasureDlgC::~RodMeasureDlgC()
{
    hide();
    delete m_bar;
    delete m_directionField;
    delete m_intervalField;
    delete m_reflectorField;
}

bool RodMeasureDlgC::isValid() const
{
    return LiteCodingDlgC::isValid() && m_reflectorField->isUsable() && m_intervalField->isUsable() &&
           m_directionField->isUsable() && m_bar->isUsable() && areFieldsUsable();
}

// A null event counts as UI_EVENT_NONE and goes to the base class. Measurement events refresh the
// angles and the turn only; compute() is not called for them.
void RodMeasureDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type == UI_EVENT_MEASUREMENT)
    {
        // The adgets first; then the turn follows the instrument without a
        // distance.
        if (EventHandlerC* next = getNextHandler())
            next->handleEvent(event, command);
        double display = INVALID_DOUBLE;
        double value = INVALID_DOUBLE;
        // A failed read stores the unset value instead of keeping the old angle, so turnTo() gives
        // no turn from stale data.
        m_data.m_horizontalAngle = getSysValueRetry(21, VALUE_CURRENT, display, value) == 0 ? value : INVALID_DOUBLE;
        m_data.m_verticalAngle = getSysValueRetry(22, VALUE_CURRENT, display, value) == 0 ? value : INVALID_DOUBLE;
        computeTurn();
        return;
    }
    if (type != UI_EVENT_KEY)
    {
        LiteCodingDlgC::handleEvent(event, command);
        return;
    }
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && key->getKeyCode() == KEY_MINUS && command == nullptr && m_intervalField->isWidgetFocused())
    {
        // The interval takes no sign (a minus would start an entry the
        // field refuses): on it the minus key turns the direction.
        toggleDirection();
        command = new NopCmdC();
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // Each later stage acts only on what is left over: onKey runs just when neither the adgets nor
    // the code handling made a command, so it overwrites none.
    handleCodeEvent(event, command);
    if (command == nullptr)
        onKey(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void RodMeasureDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
    {
        // Carries 4 rather than -1, which lets onCommand pass it on as the dialog's own answer.
        auto* back = new UserDlgCmdC(static_cast<std::uint16_t>(getId()), VALUE_BACK);
        back->setTarget(this);
        command = back;
        return;
    }
    case KEY_TRIGGER_1:
        measure();
        // Marks the key as used even when the measurement failed.
        command = new NopCmdC();
        return;
    default:
        return;
    }
}

// Changes the text and the stored sign together: at -20 the text becomes "+" and the road data 20,
// while m_interval stays 20.
void RodMeasureDlgC::toggleDirection()
{
    const bool backwards = m_directionText.length() == 1 && m_directionText.data()[0] == u'-';
    m_directionText.format(backwards ? "+" : "-");
    m_data.m_interval = backwards ? std::abs(m_data.m_interval) : -std::abs(m_data.m_interval);
}

void RodMeasureDlgC::filterCommand(CommandC*& command)
{
    onCommand(command);
}

void RodMeasureDlgC::onCommand(CommandC*& command)
{
    // This check also makes the cast below valid.
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG)
    {
        LiteCodingDlgC::onCommand(command);
        return;
    }
    auto* reply = static_cast<UserDlgCmdC*>(command);
    // The dialog's own answer (back) goes on to the program.
    if (reply->getDialogValue() != -1)
        return;
    const AdgetC* sender = toAdget(command->getTarget());
    bool handled = false;
    if (sender == m_bar)
        handled = onSoftkey(m_bar->getPressedSoftkey(), command);
    else if (sender != nullptr)
        handled = fieldEntered(sender->getId());
    // A handled answer stops here as a no-operation. If onSoftkey put a command of another kind in
    // its place, that one goes on instead.
    if (handled && (command == nullptr || command->getKind() == CMD_KIND_USER_DLG))
    {
        delete command;
        command = new NopCmdC();
    }
}

// A new interval is recomputed at once; a new reflector height only goes through
// enterReflectorHeight().
bool RodMeasureDlgC::fieldEntered(std::int16_t adgetId)
{
    if (adgetId == m_reflectorField->getId())
    {
        enterReflectorHeight();
        return true;
    }
    if (adgetId == m_intervalField->getId())
    {
        enterInterval();
        compute();
        return true;
    }
    return onField(adgetId);
}

// The azimuth is shifted by half a circle when the vertical angle lies in the half that the face
// setting excludes, then the horizontal angle is subtracted. With setting 0, azimuth 0.2,
// horizontal 6.0 and vertical 1.5 there is no shift: -5.8 plus a full circle gives about 0.483.
// With vertical 4.7 the azimuth becomes 3.342 and the turn -2.658.
double RodMeasureDlgC::turnTo(double azimuth) const
{
    const double v = m_data.m_verticalAngle;
    const double hz = m_data.m_horizontalAngle;
    if (!isValidDouble(azimuth) || !isValidDouble(v) || !isValidDouble(hz))
        return INVALID_DOUBLE;
    double a = azimuth;
    if (m_data.m_faceSetting != 0)
    {
        if (v < RodDataC::ROD_PI)
            a -= RodDataC::ROD_PI;
    }
    else if (v > RodDataC::ROD_PI)
    {
        a += RodDataC::ROD_PI;
    }
    double turn = a - hz;
    // Angles read from the pools stay within a turn or two of the circle.
    while (turn > RodDataC::ROD_PI)
        turn -= RodDataC::ROD_TWO_PI;
    while (turn < -RodDataC::ROD_PI)
        turn += RodDataC::ROD_TWO_PI;
    return turn;
}

// Any result but 1 leaves the flags and the earlier values as they were. The target values are
// read before the height is copied from them, and compute() comes last so that it works on the new
// ones.
void RodMeasureDlgC::measure()
{
    if (runDistanceMeasurement(RODMEASURE_PROGRAM_CODE) != 1)
        return;
    m_measured = true;
    m_heightChanged = false;
    m_data.readTargetValues();
    m_reflectorHeight = m_data.m_reflectorHeight;
    compute();
}

// An unset height, or one equal to the system's current value, changes nothing. The road data and
// the flag follow only after the system has accepted the value, so a refused height does not block
// recording. The flag stays set until the next successful measure().
void RodMeasureDlgC::enterReflectorHeight()
{
    double display = INVALID_DOUBLE;
    double current = INVALID_DOUBLE;
    const bool read = getSysValueRetry(RODMEASURE_REFLECTOR_HEIGHT, VALUE_CURRENT, display, current) == 0;
    if (!isValidDouble(m_reflectorHeight) || (read && m_reflectorHeight == current))
        return;
    if (devSetSysValue(RODMEASURE_REFLECTOR_HEIGHT, m_reflectorHeight, false) != 0)
        return;
    m_data.m_reflectorHeight = m_reflectorHeight;
    m_heightChanged = true;
}

// Rounds to whole metres and takes the sign from the direction text: 20.4 with "-" stores -20 and
// shows 20. An unset entry leaves the stored interval alone.
void RodMeasureDlgC::enterInterval()
{
    if (!isValidDouble(m_interval))
        return;
    const std::int32_t whole = static_cast<std::int32_t>(std::lround(std::fabs(m_interval)));
    const bool backwards = m_directionText.length() == 1 && m_directionText.data()[0] == u'-';
    m_data.m_interval = backwards ? -whole : whole;
    m_interval = whole;
}

// The reverse of enterInterval(): -20 shows as "-" and 20, and zero counts as forwards.
void RodMeasureDlgC::showInterval()
{
    m_directionText.format(m_data.m_interval < 0 ? "-" : "+");
    m_interval = std::abs(m_data.m_interval);
}

// The incoming command is deleted and replaced, so callers must not use their old pointer
// afterwards. Without settings services a null application is passed on.
void RodMeasureDlgC::startEdmSettings(CommandC*& command, TEXT_ID name)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    delete command;
    command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(RODMEASURE_PROGRAM_CODE, 0)
                                                      : nullptr,
                                  name);
}

bool RodMeasureDlgC::replaceAndStore(FSItemC* old, const std::function<bool()>& store)
{
    return rodReplaceAndStore(old, store);
}

// Returns true only once the point is stored; a missing measurement, unset coordinates, a failed
// lookup, a declined question or a failed write all give false. Chainage 1234.5 gives the id
// "1234.500", so chainages that agree to the millimetre share one point.
bool RodMeasureDlgC::recordFixedPoint(double chainage, double easting, double northing, double height)
{
    if (!m_measured)
    {
        RodNoMeasureMsgBoxC box;
        box.run();
        return false;
    }
    if (!isValidDouble(chainage) || !isValidDouble(easting) || !isValidDouble(northing))
    {
        RodInvalidMsgBoxC box;
        box.run();
        return false;
    }
    char id[64] = {};
    std::snprintf(id, sizeof id, "%.3lf", chainage);
    const std::string job = rodNarrow(m_jobName);
    const std::string code = rodNarrow(m_label);
    FSFixedPointC same;
    bool replace = false;
    if (!rodRecordsToSerial())
    {
        // Set up before the lookup so that it covers the reads made by the iterator and by load().
        const FSReadWatchC watch;
        FSFixedPointIteratorC points;
        points.setWrapAround(false);
        FSRecordRefT ref;
        if (points.openExact(job.c_str(), id))
        {
            points.getCurrentRef(ref);
            replace = ref.isValid() && same.load(ref);
        }
        // A point of the id that could not be read may be there.
        if (watch.failed())
        {
            rodTellRefused();
            return false;
        }
        if (replace)
        {
            RodOverWriteMsgBoxC question;
            if (question.run() != 1)
                return false;
        }
    }
    // A null old record means nothing is deleted first. The global recordFixedPoint needs its "::"
    // because this method hides it, and an invalid reference from it counts as a failed write.
    const bool stored = replaceAndStore(replace ? &same : nullptr, [&] {
        return ::recordFixedPoint(id, job.c_str(), easting, northing, height, code.c_str()).isValid();
    });
    if (!stored)
        return false;
    RodSaveSuccessMsgBoxC box;
    box.run();
    return true;
}

bool RodMeasureDlgC::mayRecordUnderId(bool valid)
{
    if (!valid)
    {
        RodInvalidMsgBoxC box;
        box.run();
        return false;
    }
    // The measured values belong to the old reflector height, so a new measurement is needed
    // first.
    if (m_heightChanged)
    {
        RodHrChangeMsgBoxC box;
        box.run();
        return false;
    }
    return true;
}

// Test the return value before replace: a declined question returns false with replace still true.
// True with replace false means a new record can simply be stored.
bool RodMeasureDlgC::confirmOverwrite(FSIpRoadIteratorC& records, FSItemC& same, const FixStringT& id, bool& replace)
{
    replace = false;
    if (rodRecordsToSerial())
        return true;
    const std::string job = rodNarrow(m_jobName);
    const std::string name = rodNarrow(id);
    // A record under the id that could not be read may be there: no second
    // one is stored beside it.
    const FSReadWatchC watch;
    records.setWrapAround(false);
    if (records.open(job.c_str(), name.c_str()))
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        replace = ref.isValid() && same.load(ref);
    }
    if (watch.failed())
    {
        // The record may have loaded although another read failed, so replace is taken back.
        replace = false;
        rodTellRefused();
        return false;
    }
    if (!replace)
        return true;
    RodOverWriteMsgBoxC question;
    return question.run() == 1;
}
