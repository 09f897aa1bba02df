/*
 * Measures and records survey points and shows the values in fields bound to members. Key,
 * measurement and pool data events run down the handler chain, then through a method for their
 * type; user commands from softkeys and fields go through filterCommand to onCommandOwn. The
 * measured values themselves stay in the device. The refresh methods copy them into the fields, or
 * blank these, depending on the device's distance status and m_measured in TacApplC, so both must
 * be up to date before a refresh. Adget ids are a dialog's base id plus an offset.
 */
#include "app/programs/survey/TacBaseDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/station/StationInputDlgC.h"
#include "app/programs/station/TacSetHzDlgC.h"
#include "app/programs/survey/TacApplC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/CodelistIteratorC.h"
#include "app/services/ConfirmHz0DlgC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/HzIncrementLeftDlgC.h"
#include "app/services/HzIncrementRightDlgC.h"
#include "app/services/InfoFixDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/TiltStateT.h"
#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t TACBASE_CODE = TacApplC::PROGRAM_CODE;
constexpr unsigned short TACBASE_SERIAL = 76;
constexpr unsigned short TACBASE_DISTANCE_CURRENT = 160;
constexpr unsigned short TACBASE_EDM_MODE = 161;
constexpr unsigned short TACBASE_TRACKING = 167;
constexpr unsigned short TACBASE_HZ_DIRECTION = 171;
constexpr unsigned short TACBASE_SEQUENCE = 185;
constexpr unsigned short TACBASE_FACE = 122;
constexpr unsigned short TACBASE_HZ_FACE = 121;
constexpr unsigned short TACBASE_HZ = 21;
constexpr unsigned short TACBASE_V = 22;
constexpr unsigned short TACBASE_REFLECTOR = 87;
constexpr unsigned short TACBASE_PRISM_CONSTANT = 58;
constexpr unsigned short TACBASE_ATMOSPHERIC_PPM = 522;
constexpr unsigned short TACBASE_INDIVIDUAL_PPM = 525;
constexpr unsigned short TACBASE_ORIENTATION = 426;
constexpr unsigned short TACBASE_RUNNING_ID = 11;
constexpr unsigned short TACBASE_INDIVIDUAL_ID = 910;
constexpr unsigned long TACBASE_DEBUG_REPEAT = 1;
constexpr unsigned long TACBASE_DEBUG_MANY = 64;
constexpr std::int32_t TACBASE_STATUS_POOL = 0;
constexpr std::int32_t TACBASE_VALUE_POOL = 1;
constexpr std::int16_t TACBASE_DATA_MANAGER_PAGE = 7200;

// Measured values in the order of the system values 31, 32, 33, 81, 82, 83.
constexpr unsigned short TACBASE_MEASURED_IDS[] = {31, 32, 33, 81, 82, 83};

// Starts from INVALID_DOUBLE, so a read that fills in nothing gives the callers their mark for no
// value. The display value is not used.
double tacBaseRead(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, relation, display, value);
    return value;
}

// The prism constant and the ppm fields are plain texts: they carry their
// unit as the distance fields do; a value that could not be read stays empty.
void tacBaseAppendUnit(FixStringT& text, const char* unit)
{
    if (text.isEmpty())
        return;
    text.appendChar(' ');
    text.appendNarrow(unit);
}

// A status that cannot be read counts as no current distance.
bool tacBaseDistanceCurrent()
{
    return devGetStatusOr(TACBASE_DISTANCE_CURRENT, 0) == 1;
}

} // namespace

// The cast leaves m_application null for any other kind of application, which is why the methods
// test it before use.
TacBaseDlgC::TacBaseDlgC(std::int16_t dialogId, ApplicationC* application)
    : CodingDlgC(dialogId, TACBASE_CODE, dialogId, false), m_application(dynamic_cast<TacApplC*>(application)),
      m_base(dialogId), m_command(CMD_KIND_USER, 0)
{
    // Blanks the values before the fields bind them, so nothing shows as a number until it has
    // been read.
    for (double& v : m_values)
        v = INVALID_DOUBLE;
    setRestoreFlag(true);
    m_pointIdField = new PointNoAdgC(id(POINT_ID), &m_pointId, &m_command);
    // Makes one field for each offset from HZ to REFLECTOR_HEIGHT. The offsets must therefore stay
    // without gaps, and a new one between them needs its own case unless it is a plain distance.
    for (std::int16_t offset = HZ; offset <= REFLECTOR_HEIGHT; ++offset)
    {
        LeafEdAdgC* field = nullptr;
        double* bound = &value(offset);
        switch (offset)
        {
        case HZ:
        case V:
            // 21 and 22 are the system values that refreshAngleValues reads into these two fields.
            field = new AngleAdgC(id(offset), bound, nullptr, static_cast<std::int16_t>(offset == HZ ? 21 : 22));
            break;
        case EASTING_CURRENT:
        case NORTHING_CURRENT:
        case EASTING_MEASURED:
        case NORTHING_MEASURED:
        case EASTING_KEPT:
        case NORTHING_KEPT:
            field = new CoordinateAdgC(id(offset), bound, nullptr, 0, INVALID_DOUBLE);
            break;
        case REFLECTOR_HEIGHT:
            // Of the value fields only this one gets m_command: a committed height has to reach
            // onCommandOwn, which stores it in the device.
            m_reflectorHeightField = new DistanceAdgC(id(offset), bound, &m_command, 0, 0.0);
            field = m_reflectorHeightField;
            break;
        default:
            field = new DistanceAdgC(id(offset), bound, nullptr, 0, INVALID_DOUBLE);
            break;
        }
        // HZ lands at index 0 and the following offsets after it.
        m_valueFields[offset - HZ] = field;
    }
    // The two arrays run in parallel: text i is shown by the adget with id i. The sequence label
    // must stay last, as index 3 is aligned below.
    FixStringT* texts[] = {&m_prismType, &m_prismConstant, &m_ppm, &m_sequenceLabel};
    const std::int16_t textIds[] = {PRISM_TYPE, PRISM_CONSTANT, PPM, SEQUENCE_LABEL};
    for (int i = 0; i < 4; ++i)
        m_textFields[i] = new StringAdgC(id(textIds[i]), texts[i], nullptr);
    m_textFields[3]->setAlignment(StringAdgC::ALIGN_LEFT);
    m_sequenceLabel.loadText(RUNNING_LABEL);

    // The code softkey (+1) is the coding base's; the others in their order.
    const std::int16_t softkeys[] = {KEY_ALL,      KEY_REC,  KEY_REC_500, KEY_DIST,    KEY_TARGET,
                                     KEY_EDM,      KEY_HZ0,  KEY_OFFSET,  KEY_SEQUENCE, KEY_QUICK_CODE,
                                     KEY_DATA,     KEY_STATION, KEY_HZ_DIRECTION, KEY_SET_HZ};
    // The softkeys share one command. onSoftkey finds out which was pressed by taking the base id
    // off again.
    for (std::int16_t key : softkeys)
        getSoftkeys().addSoftkey(id(key), &m_command);
}

TacBaseDlgC::~TacBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    for (StringAdgC* field : m_textFields)
        delete field;
    for (LeafEdAdgC* field : m_valueFields)
        delete field;
    delete m_pointIdField;
}

bool TacBaseDlgC::isUsable() const
{
    return CodingDlgC::isValid() && getKind() == KIND;
}

void TacBaseDlgC::activate()
{
    // This class's refresh fills the bound values before the coding base refreshes.
    refresh();
    LiteCodingDlgC::refresh();
}

void TacBaseDlgC::deactivate()
{
    // The page state is kept by the dialog when its tree goes (restore flag).
    LiteCodingDlgC::close();
}

void TacBaseDlgC::onEvent(EventC* event, CommandC*& command)
{
    // A null event is given the type NONE and so goes to the base class.
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT && type != UI_EVENT_POOL_DATA)
    {
        CodingDlgC::onEvent(event, command);
        return;
    }
    // The handler chain comes first, so that a field can use a key before the dialog gives it a
    // meaning of its own.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
        onKey(event, command);
    else if (type == UI_EVENT_MEASUREMENT)
        onMeasurementEvent(command);
    else
        onPoolDataEvent(event, command);
    // A command made here has no target yet; one from a field or softkey keeps its own, by which
    // onCommandOwn sorts it.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void TacBaseDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onCommandOwn(command);
    else
        CodingDlgC::onCommand(command);
}

void TacBaseDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // With a command already made, or no key in the event, only the code handling is left to run.
    if (command != nullptr || key == nullptr)
    {
        handleCodeEvent(event, command);
        return;
    }
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        if (CodeListManagerC* manager = getManager())
        {
            // Leaving by ESC drops code and description from the manager, before the code handling
            // gets to see the key.
            manager->setCode("");
            manager->setDescription("");
        }
        handleCodeEvent(event, command);
        return;
    case KEY_TRIGGER_2:
        measureOnly();
        command = new NopCmdC();
        return;
    case KEY_TRIGGER_1:
        // The check of the mandatory attributes can leave a command of its own, which must go on;
        // only an empty one becomes a NopCmdC.
        measureAndRecord(command);
        if (command == nullptr)
            command = new NopCmdC();
        return;
    default:
        // The FNC key (27) is the application's.
        handleCodeEvent(event, command);
        return;
    }
}

void TacBaseDlgC::onCommandOwn(CommandC*& command)
{
    EventHandlerC* from = command->getTarget();
    if (from == &getSoftkeys())
    {
        onSoftkey(command);
        return;
    }
    if (from == m_pointIdField && command->getValue() == 0)
    {
        // Any status other than 0 counts as the individual sequence; one that cannot be read
        // counts as the running one.
        const std::int32_t sequence = devGetStatusOr(TACBASE_SEQUENCE, 0) != 0 ? 1 : 0;
        checkDoublePointId(m_pointId, sequence, true, true);
        delete command;
        command = nullptr;
        return;
    }
    if (from == m_reflectorHeightField && command->getValue() == 0)
    {
        // The height goes to the device before the refresh, because the measured values are read
        // back from there.
        devSetSysValue(TACBASE_REFLECTOR, value(REFLECTOR_HEIGHT), false);
        refreshMeasuredValues(false);
        delete command;
        command = nullptr;
        return;
    }
    // What is left is not a softkey and not a committed point id or reflector height, so it is
    // passed to the attribute check.
    checkFixedAttributes(command);
}

bool TacBaseDlgC::recordsToSerial()
{
    short serial = 1;
    // Only a status read without error as 0 lets recording go on. A 1 or a failed read shows the
    // box and returns true, and onSoftkey then records nothing.
    if (devGetStatus(TACBASE_SERIAL, serial) != DEV_RC_OK || serial != 0)
    {
        InfoRs232DlgC box;
        box.run();
        return true;
    }
    return false;
}

void TacBaseDlgC::startApplication(ApplicationC* application, TEXT_ID entryName, CommandC*& command)
{
    // The old command is deleted here because its pointer is overwritten next. A null application,
    // passed when its service is absent, goes on to startOrNotAvailable.
    delete command;
    command = startOrNotAvailable(application, entryName);
}

void TacBaseDlgC::openDialog(DialogAdgC* dialog, CommandC*& command)
{
    // Ends the softkey's command, whose place the open command takes.
    delete command;
    auto* open = new DlgCmdC();
    open->setOperation(dialog, DLG_OP_OPEN);
    command = open;
}

void TacBaseDlgC::onSoftkey(CommandC*& command)
{
    const std::int16_t pressed = getSoftkeys().getPressedSoftkey();
    // With base 2600, a pressed id of 2605 gives offset 5. The same cases thus serve dialogs with
    // different base ids.
    const std::int16_t offset = static_cast<std::int16_t>(pressed - m_base);
    switch (offset)
    {
    case KEY_ALL:
        if (!recordsToSerial())
            measureAndRecord(command);
        break;
    case KEY_REC:
        // With one of the two debug flags set, the plain record key repeats the record as
        // KEY_REC_500 does.
        if (!recordsToSerial())
            recordOnly(command, devDbgIsFlagSet(TACBASE_DEBUG_REPEAT) || devDbgIsFlagSet(TACBASE_DEBUG_MANY));
        break;
    case KEY_REC_500:
        if (!recordsToSerial())
            recordOnly(command, true);
        break;
    case KEY_DIST:
        measureOnly();
        break;
    case KEY_TARGET:
        toggleEdmTargetMode(TACBASE_CODE, true, false);
        // Switching the target mode affects the prism texts, so the whole page is read again.
        refresh();
        break;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        // The softkey's id is also passed as the text id of the entry's name.
        startApplication(settings != nullptr ? settings->createEdmSetupAppl(TACBASE_CODE, 0) : nullptr, pressed,
                         command);
        return;
    }
    case KEY_HZ0:
        setHzZero();
        break;
    case KEY_OFFSET:
    {
        FieldProgramsIC* programs = FieldProgramsIC::instance();
        startApplication(programs != nullptr ? programs->createOffsetAppl(TACBASE_CODE) : nullptr, pressed, command);
        return;
    }
    case KEY_SEQUENCE:
        togglePointIdSequence();
        break;
    case KEY_DATA:
    {
        FieldProgramsIC* programs = FieldProgramsIC::instance();
        startApplication(programs != nullptr ? programs->createDataManagerAppl(TACBASE_DATA_MANAGER_PAGE) : nullptr,
                         pressed, command);
        return;
    }
    case KEY_STATION:
        openDialog(new StationInputDlgC(TACBASE_CODE, 0), command);
        return;
    case KEY_HZ_DIRECTION:
        toggleHzDirection();
        break;
    case KEY_SET_HZ:
        openDialog(new TacSetHzDlgC(TACBASE_CODE, INVALID_DOUBLE), command);
        return;
    case KEY_QUICK_CODE:
        toggleQuickCode(command);
        return;
    default:
        checkFixedAttributes(command);
        return;
    }
    // The cases that break out are done with the softkey's command. A command of another kind, put
    // there while recording, is kept and passed on.
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
    {
        delete command;
        command = nullptr;
    }
}

void TacBaseDlgC::measureAndRecord(CommandC*& command)
{
    // An answer of 0 stops here, before anything is measured; a command left by the check goes
    // back to the caller.
    if (checkMandatoryAttributes(this, command) == 0)
        return;
    // A failed measurement records nothing, but the point id handling and the clean-up below still
    // run.
    if (runDistanceMeasurement(TACBASE_CODE) != 0)
    {
        recordMeasurement(TACBASE_CODE, 0, false, m_pointId, getManager(), true, true);
        // Set before the refresh, which would blank the measured fields while the flag is false.
        if (m_application != nullptr)
            m_application->m_measured = true;
        refreshMeasuredValues(false);
    }
    if (devGetStatusOr(TACBASE_SEQUENCE, 0) == 0)
    {
        checkDoublePointId(m_pointId, 0, true, false);
    }
    else
    {
        // An individual id serves for one turn: status, label and id field go back to the running
        // sequence together.
        devSetStatus(TACBASE_SEQUENCE, 0);
        setSequence(0);
        setNextFreePointId(m_pointId, 0, false);
    }
    afterRecording();
}

void TacBaseDlgC::measureOnly()
{
    const bool measured = runDistanceMeasurement(TACBASE_CODE) != 0;
    // A failed measurement clears the flag as well, so the refresh blanks the measured fields and
    // does not show an older distance as new.
    if (m_application != nullptr)
        m_application->m_measured = measured;
    refreshMeasuredValues(false);
    refreshAngleValues();
}

void TacBaseDlgC::recordOnly(CommandC*& command, bool repeat)
{
    // Nothing is measured here, so the compensator is checked as well. Without the application it
    // is unknown whether a distance belongs to the record.
    if (m_application == nullptr || checkMandatoryAttributes(this, command) == 0 || checkCompensatorInRange(true) == 0)
        return;
    // Read once, so that all records of a repeat agree on whether they carry the distance.
    const bool withDistance = m_application->m_measured;
    // Kept on purpose: the repeat key records the same measurement many times over.
    const int times = !repeat ? 1 : devDbgIsFlagSet(TACBASE_DEBUG_MANY) ? REPEAT_RECORDS_DEBUG : REPEAT_RECORDS;
    for (int i = 0; i < times; ++i)
        recordMeasurement(TACBASE_CODE, 0, false, m_pointId, getManager(), withDistance, true);
    if (devGetStatusOr(TACBASE_SEQUENCE, 0) == 0)
    {
        checkDoublePointId(m_pointId, 0, true, false);
    }
    else
    {
        // The individual id is checked while its sequence still holds; only then does the dialog
        // return to the running one.
        checkDoublePointId(m_pointId, 1, true, false);
        devSetStatus(TACBASE_SEQUENCE, 0);
        setSequence(0);
        setNextFreePointId(m_pointId, 0, false);
    }
    afterRecording();
}

void TacBaseDlgC::afterRecording()
{
    autoSwitchEdmToPrism(false);
    // A recorded distance stays usable only while tracking delivers new ones. Otherwise the flag
    // drops and the refresh blanks the measured fields; the kept ones still show the recorded
    // point, since nothing is reloaded.
    if (m_application != nullptr)
        m_application->m_measured = tacBaseDistanceCurrent() && devGetStatusOr(TACBASE_TRACKING, 0) != 0;
    refreshMeasuredValues(false);
    refreshAngleValues();
}

void TacBaseDlgC::refreshMeasuredValues(bool reload)
{
    if (m_application == nullptr)
        return;
    // Runs in step with kept and TACBASE_MEASURED_IDS: index 0 joins SLOPE_MEASURED and SLOPE_KEPT
    // with system value 31. A change in one order needs the same in the others.
    const std::int16_t measured[] = {SLOPE_MEASURED,   HORIZONTAL_MEASURED, HEIGHT_DIFF_MEASURED,
                                     EASTING_MEASURED, NORTHING_MEASURED,   HEIGHT_MEASURED};
    const std::int16_t kept[] = {SLOPE_KEPT, HORIZONTAL_KEPT, HEIGHT_DIFF_KEPT, EASTING_KEPT, NORTHING_KEPT, HEIGHT_KEPT};
    const short distance = devGetStatusOr(TACBASE_DISTANCE_CURRENT, 0);
    // Both are needed: the status says that the device has a distance, the flag that the survey
    // dialog measured it.
    if (distance == 1 && m_application->m_measured)
    {
        for (int i = 0; i < 6; ++i)
        {
            value(measured[i]) = tacBaseRead(TACBASE_MEASURED_IDS[i], VALUE_LAST_MEASUREMENT);
            value(kept[i]) = value(measured[i]);
        }
    }
    else
    {
        for (std::int16_t offset : measured)
            value(offset) = INVALID_DOUBLE;
        // refreshAngleValues fills these again while a distance is current; blanked here, they do
        // not outlive the measurement.
        for (std::int16_t offset : {SLOPE_CURRENT, HEIGHT_DIFF_CURRENT, EASTING_CURRENT, NORTHING_CURRENT, HEIGHT_CURRENT})
            value(offset) = INVALID_DOUBLE;
        // Without reload the kept values stay. With it they are read again from the device: a
        // slope of 12.345 still held there shows as kept even though the measured field is blank,
        // while status 0 blanks both.
        if (reload)
            for (int i = 0; i < 6; ++i)
                value(kept[i]) =
                    distance == 0 ? INVALID_DOUBLE : tacBaseRead(TACBASE_MEASURED_IDS[i], VALUE_LAST_MEASUREMENT);
    }
    updateCodeDisplay();
}

void TacBaseDlgC::refreshAngleValues()
{
    if (m_application == nullptr)
        return;
    // The angles need no distance and are read each time; the values below need one.
    value(HZ) = tacBaseRead(TACBASE_HZ, VALUE_CURRENT);
    value(V) = tacBaseRead(TACBASE_V, VALUE_CURRENT);
    const std::int16_t current[] = {SLOPE_CURRENT, HEIGHT_DIFF_CURRENT, EASTING_CURRENT, NORTHING_CURRENT,
                                    HEIGHT_CURRENT};
    // In step with current. 32 is left out because the list has no horizontal distance.
    const unsigned short ids[] = {31, 33, 81, 82, 83};
    const bool measured = tacBaseDistanceCurrent() && m_application->m_measured;
    for (int i = 0; i < 5; ++i)
        value(current[i]) = measured ? tacBaseRead(ids[i], VALUE_CURRENT) : INVALID_DOUBLE;
}

void TacBaseDlgC::setSequence(std::int32_t sequence)
{
    // Changes the label only. Setting the status and finding the next id are up to the caller.
    m_sequenceLabel.loadText(sequence != 0 ? INDIVIDUAL_LABEL : RUNNING_LABEL);
}

void TacBaseDlgC::refreshPrismTexts()
{
    value(REFLECTOR_HEIGHT) = tacBaseRead(TACBASE_REFLECTOR, VALUE_CURRENT);
    formatThousandths(tacBaseRead(TACBASE_PRISM_CONSTANT, VALUE_CURRENT), m_prismConstant);
    // Appended after formatting, as the helper leaves a text alone that is still empty.
    tacBaseAppendUnit(m_prismConstant, "mm");
    ::getPrismTypeText(m_prismType, -1);
    // On a colour display the prism type text is emptied again.
    if (devHasColourDisplay())
        m_prismType.clear();
}

void TacBaseDlgC::refresh()
{
    if (m_application == nullptr)
        return;
    // Happens once for each run of the program: the flag is kept in the application, so a later
    // refresh leaves a chosen code alone.
    if (m_application->m_clearCodeOnEntry)
    {
        m_application->m_clearCodeOnEntry = false;
        if (CodeListManagerC* manager = getManager())
            manager->setCode("");
        resetCodelistCursor();
    }
    // Only status 1 shows the left option; 0 and a failed read show the right one.
    getSoftkeys().setSoftkeyOption(id(KEY_HZ_DIRECTION),
                                   devGetStatusOr(TACBASE_HZ_DIRECTION, 0) == 1 ? HZ_LEFT_OPTION : HZ_RIGHT_OPTION);
    const std::int32_t sequence = devGetStatusOr(TACBASE_SEQUENCE, 0) != 0 ? 1 : 0;
    setSequence(sequence);
    setNextFreePointId(m_pointId, sequence, false);
    refreshPrismTexts();
    // A ppm that cannot be read leaves the field empty (two unreadable ones
    // would add up to an infinite "inf").
    const double individualPpm = tacBaseRead(TACBASE_INDIVIDUAL_PPM, VALUE_CURRENT);
    const double atmosphericPpm = tacBaseRead(TACBASE_ATMOSPHERIC_PPM, VALUE_CURRENT);
    m_ppm.clear();
    // Parts of 5 and 12 give "17 ppm". If either is invalid the text stays empty and gets no unit.
    if (isValidDouble(individualPpm) && isValidDouble(atmosphericPpm))
        formatWholeNumber(individualPpm + atmosphericPpm, m_ppm);
    tacBaseAppendUnit(m_ppm, "ppm");
    // Without a distance in the device the flag cannot hold. It is dropped before
    // refreshMeasuredValues tests it.
    if (devGetStatusOr(TACBASE_DISTANCE_CURRENT, 0) == 0)
        m_application->m_measured = false;
    // Angles are measured anew before the reads below pick them up.
    devMeasAngle();
    refreshMeasuredValues(true);
    refreshAngleValues();
}

void TacBaseDlgC::onMeasurementEvent(CommandC*& command)
{
    // Angles follow each measurement event. Distances are read again only while tracking.
    refreshAngleValues();
    if (edmTracking())
        refreshMeasuredValues(false);
    // The event ends here: a command from the handler chain is dropped for a NopCmdC.
    delete command;
    command = new NopCmdC();
}

void TacBaseDlgC::onPoolDataEvent(EventC* event, CommandC*& command)
{
    const PoolDataEvtC* pool = PoolDataEvtC::fromEvent(event);
    if (pool == nullptr)
        return;
    const std::uint16_t entry = pool->getEntryId();
    // Tells whether the event gets a NopCmdC as its answer. A sequence change and entries not
    // listed here leave the command as it is.
    bool answer = true;
    // Entry numbers count only together with their pool: 87 is the reflector height in the value
    // pool but not in the status pool.
    if (pool->getPool() == TACBASE_STATUS_POOL && entry == TACBASE_EDM_MODE)
    {
        // Comes before the refresh of the prism texts, which reads the reflector height again.
        clearReflectorHeightInRl(true);
        refreshPrismTexts();
    }
    else if (pool->getPool() == TACBASE_STATUS_POOL && entry == TACBASE_SEQUENCE)
    {
        const std::int32_t sequence = devGetStatusOr(TACBASE_SEQUENCE, 0) != 0 ? 1 : 0;
        setSequence(sequence);
        setNextFreePointId(m_pointId, sequence, false);
        answer = false;
    }
    else if (pool->getPool() == TACBASE_VALUE_POOL && entry == TACBASE_RUNNING_ID)
    {
        // The running id has changed in the device, so the field takes it over and the id is
        // checked for a duplicate.
        refreshPointIdString(m_pointId, 0);
        checkDoublePointId(m_pointId, 0, false, false);
    }
    else if (pool->getPool() == TACBASE_VALUE_POOL && entry == TACBASE_REFLECTOR)
    {
        // The height has changed in the device, so it is only read here and not written back.
        value(REFLECTOR_HEIGHT) = tacBaseRead(TACBASE_REFLECTOR, VALUE_CURRENT);
        refreshMeasuredValues(false);
    }
    else if (pool->getPool() == TACBASE_VALUE_POOL && entry == TACBASE_INDIVIDUAL_ID)
    {
        refreshPointIdString(m_pointId, 1);
    }
    else
    {
        answer = false;
    }
    // A command that is already there is not replaced.
    if (answer && command == nullptr)
        command = new NopCmdC();
}

void TacBaseDlgC::togglePointIdSequence()
{
    // Turns 0 into 1 and any other value into 0. A status that cannot be read counts as 0 and so
    // becomes 1.
    const std::int32_t sequence = devGetStatusOr(TACBASE_SEQUENCE, 0) == 0 ? 1 : 0;
    devSetStatus(TACBASE_SEQUENCE, static_cast<short>(sequence));
    setSequence(sequence);
    setNextFreePointId(m_pointId, sequence, false);
}

void TacBaseDlgC::setHzZero()
{
    int answer = 0;
    {
        // The block ends the box before the circle is set and the page is refreshed.
        ConfirmHz0DlgC box;
        answer = box.run();
    }
    if (answer == 1)
    {
        // Lasts to the end of this block, so the busy state is over before the refresh below.
        BusyStateGuardC busy;
        // The distance goes first: it was measured with the old direction and would not fit the
        // new zero.
        clearDistanceMeasurement();
        if (devSetSysValue(TACBASE_HZ, 0.0, false) != DEV_RC_OK)
        {
            devBeepAlarm();
        }
        else
        {
            // The circle was set on the face the telescope is in now.
            devSetStatus(TACBASE_HZ_FACE, devGetStatusOr(TACBASE_FACE, 0));
            // Reached only when the circle has taken the 0.0; after a failure face and orientation
            // keep their old values.
            devSetSysValue(TACBASE_ORIENTATION, 0.0, false);
        }
    }
    // Runs for any answer. After a confirmed zero, reload also clears the kept values once the
    // distance status is 0.
    refreshMeasuredValues(true);
}

void TacBaseDlgC::toggleHzDirection()
{
    // A fixed direction may not be changed: the user is told and neither status nor softkey is
    // touched.
    if (isStatusFixed(TACBASE_HZ_DIRECTION))
    {
        InfoFixDlgC box;
        box.run();
        return;
    }
    // -1 stands for a status that cannot be read. It matches neither branch, so nothing changes
    // and no box appears.
    const short direction = devGetStatusOr(TACBASE_HZ_DIRECTION, -1);
    if (direction == 1)
    {
        devSetStatus(TACBASE_HZ_DIRECTION, 0);
        // The softkey is switched before the box runs, so it already shows the new direction when
        // the user returns.
        getSoftkeys().setSoftkeyOption(id(KEY_HZ_DIRECTION), HZ_RIGHT_OPTION);
        HzIncrementRightDlgC box;
        box.run();
    }
    else if (direction == 0)
    {
        devSetStatus(TACBASE_HZ_DIRECTION, 1);
        getSoftkeys().setSoftkeyOption(id(KEY_HZ_DIRECTION), HZ_LEFT_OPTION);
        HzIncrementLeftDlgC box;
        box.run();
    }
}
