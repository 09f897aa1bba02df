/*
 * Runs the dialog in which the point of the state's current slot is measured and recorded, or
 * looked up in the job. activate copies the point ids out of the shared state and deactivate
 * writes them back, so in between the dialog's own ids are the current ones. Trigger keys arrive
 * in handleEvent and softkeys in filterCommand; both use measureDistance and record, then replace
 * the command with the answer for the program. Coordinates are not written to the state here: the
 * program fetches the kept values, or the lookup's result, through the accessors.
 */
#include "app/programs/reference/plane/RepBasePtDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/QuillIC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/reference/RefPointDlgFields.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short REPBASE_DISTANCE_CURRENT = 160;
constexpr unsigned short REPBASE_REFLECTOR = 87;
constexpr unsigned short REPBASE_DISTANCES[3] = {31, 32, 33};
constexpr unsigned short REPBASE_TARGET[3] = {81, 82, 83};
constexpr TEXT_ID REPBASE_TITLES[3] = {15750, 15751, 15752};
// The points measured against the plane.
constexpr TEXT_ID REPBASE_MEASURED_TITLE = 26734;
// The point search's item filter of kind 2.
constexpr std::int32_t REPBASE_SEARCH_FILTER = 2;
constexpr TEXT_ID REPBASE_EDM_NAME = 15633;

// Only the value 1 counts as current; the fallback 0 makes an unreadable status look like no
// distance.
bool repBaseDistanceCurrent()
{
    return devGetStatusOr(REPBASE_DISTANCE_CURRENT, 0) == 1;
}
} // namespace

// The adgets get pointers to members of this object, which is why every value has to be set before
// it can be drawn. The id fields, the reflector field and the softkeys share m_command, so
// filterCommand tells them apart by the command's target.
RepBasePtDlgC::RepBasePtDlgC(std::int16_t dialogId, RefPlaneStateT* state)
    : UserDialogAdgC(dialogId), m_state(state), m_command(CMD_KIND_USER, 0), m_dialogId(dialogId),
      m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_reflector(INVALID_DOUBLE), m_distanceMeasured(0),
      m_pointRecorded(0), m_searchPending(0)
{
    for (int i = 0; i < 3; ++i)
    {
        m_dist23[i] = m_dist22[i] = m_distKept[i] = INVALID_DOUBLE;
        m_coord22[i] = m_coord23[i] = m_coordKept[i] = INVALID_DOUBLE;
    }
    m_title.loadText(dialogId == MEASURED_POINTS ? REPBASE_MEASURED_TITLE : REPBASE_TITLES[0]);
    // The title bar shows the current point's title as it draws.
    m_titleField = new TitleStringAdgC(id(TITLE), &m_title);
    for (int i = 0; i < 4; ++i)
        m_idFields[i] = new PointNoAdgC(id(FIRST_ID + i), &m_ids[i], &m_command);
    m_angleFields[0] = new AngleAdgC(id(HZ), &m_hz, nullptr, 21);
    m_angleFields[1] = new AngleAdgC(id(V), &m_v, nullptr, 22);
    // Only the first coordinate id is handed over, so the three groups must stay at offsets 17, 20
    // and 23 without gaps.
    static_assert(FIRST_COORDINATE_23 == FIRST_COORDINATE_22 + 3 && FIRST_COORDINATE_KEPT == FIRST_COORDINATE_22 + 6,
                  "the coordinate fields follow each other");
    refPointCreateValueFields(id(FIRST_DISTANCE), id(FIRST_COORDINATE_22), m_dist23, m_dist22, m_distKept, m_coord22,
                              m_coord23, m_coordKept, m_distanceFields, m_coordinateFields);
    m_reflectorField = new DistanceAdgC(id(REFLECTOR_HEIGHT), &m_reflector, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    // The loop relies on the key offsets 28 to 34 being consecutive; a key numbered outside that
    // run would not be added. The exit key has a fixed id instead of an offset and is added
    // separately.
    for (int key = KEY_SEARCH; key <= KEY_RECORD; ++key)
        m_softkeys->addSoftkey(id(key), &m_command);
    m_softkeys->addSoftkey(EXIT_SOFTKEY, &m_command);
}

RepBasePtDlgC::~RepBasePtDlgC()
{
    // The dialog leaves the screen while the adgets it shows still exist.
    hide();
    delete m_softkeys;
    delete m_reflectorField;
    refPointDeleteValueFields(m_angleFields, m_distanceFields, m_coordinateFields);
    for (PointNoAdgC* field : m_idFields)
        delete field;
    delete m_titleField;
}

bool RepBasePtDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_titleField->isUsable() && m_reflectorField->isUsable() &&
                  m_softkeys->isUsable();
    for (const PointNoAdgC* field : m_idFields)
        usable = usable && field->isUsable();
    return usable && refPointValueFieldsUsable(m_angleFields, m_distanceFields, m_coordinateFields);
}

void RepBasePtDlgC::activate()
{
    const std::int32_t index = m_state->pointIndex;
    for (int i = 0; i < 4; ++i)
        m_ids[i].assignNarrow(m_state->points[i].id);
    // Only the slot being defined gets a proposed id, and only when it has none; other empty slots
    // stay empty.
    if (index >= 0 && index < 4 && m_ids[index].isEmpty())
    {
        char next[POINT_ID_BUFFER_SIZE] = {};
        findNextFreePointId(next, 0, false);
        m_ids[index].assignNarrow(next);
    }
    m_reflector = devGetSysValueOr(REPBASE_REFLECTOR, INVALID_DOUBLE);
    // A distance measured in an earlier activation can still be recorded after coming back, unless
    // the device no longer holds it as current.
    if (!repBaseDistanceCurrent())
        m_distanceMeasured = 0;
    // Loaded at each activation: the language may have changed meanwhile.
    m_title.loadText(index >= 0 && index < 3 ? REPBASE_TITLES[index] : REPBASE_MEASURED_TITLE);
    // The angles are measured before readValues fetches them, so the first display shows the
    // present direction.
    devMeasAngle();
    readValues(true);
    UserDialogAdgC::activate();
    // The id fields follow the slots: slot 2 has offset 4, which is 15604 in the plane points
    // dialog.
    if (index >= 0 && index < 4)
        focusById(id(FIRST_ID + index));
}

void RepBasePtDlgC::deactivate()
{
    for (int i = 0; i < 4; ++i)
    {
        char narrow[RLICoordPointC::TEXT_SIZE] = {};
        // A copy is shortened, leaving room for the terminator, so the id in the field keeps its
        // full length. If the conversion fails, the slot gets an empty id.
        FixStringT shortId(m_ids[i]);
        shortId.substring(0, RLICoordPointC::TEXT_SIZE - 1);
        if (!shortId.toNarrow(narrow, sizeof narrow))
            narrow[0] = '\0';
        m_state->points[i].setId(narrow);
    }
    UserDialogAdgC::deactivate();
}

// Fills the kept values from a distance that was already current when the dialog came up, although
// this dialog did not measure it. Without one they become invalid.
void RepBasePtDlgC::readKept()
{
    const bool current = repBaseDistanceCurrent();
    for (int k = 0; k < 3; ++k)
    {
        m_distKept[k] = current ? refPointReadValue(REPBASE_DISTANCES[k], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
        m_coordKept[k] = current ? refPointReadValue(REPBASE_TARGET[k], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    }
}

// Angles are refreshed on each call, distances only if this dialog measured one and it is still
// current. Otherwise the 22 and 23 values turn invalid, while the kept ones survive unless the
// dialog is activating. After a failed measurement, for example, the kept fields still show the
// previous target.
void RepBasePtDlgC::readValues(bool activating)
{
    m_hz = refPointReadValue(21, VALUE_CURRENT);
    m_v = refPointReadValue(22, VALUE_CURRENT);
    if (repBaseDistanceCurrent() && m_distanceMeasured != 0)
    {
        for (int k = 0; k < 3; ++k)
        {
            m_dist22[k] = refPointReadValue(REPBASE_DISTANCES[k], VALUE_CURRENT);
            m_dist23[k] = refPointReadValue(REPBASE_DISTANCES[k], VALUE_LAST_MEASUREMENT);
            m_coord22[k] = refPointReadValue(REPBASE_TARGET[k], VALUE_CURRENT);
            m_coord23[k] = refPointReadValue(REPBASE_TARGET[k], VALUE_LAST_MEASUREMENT);
            m_distKept[k] = m_dist23[k];
            m_coordKept[k] = m_coord23[k];
        }
        return;
    }
    for (int k = 0; k < 3; ++k)
        m_dist22[k] = m_dist23[k] = m_coord22[k] = m_coord23[k] = INVALID_DOUBLE;
    if (activating)
        readKept();
}

// Only result 1 counts as measured. Any other result also drops the flag of an earlier distance,
// so record refuses until a new measurement succeeds. The fields are refreshed in both cases.
bool RepBasePtDlgC::measureDistance()
{
    m_distanceMeasured = runDistanceMeasurement(RefPlaneStateT::PROGRAM_CODE) == 1 ? 1 : 0;
    readValues(false);
    return m_distanceMeasured != 0;
}

// Checks the compensator first, then that a distance of this dialog is still current, then the
// slot; each failure returns before anything is recorded.
bool RepBasePtDlgC::record()
{
    if (checkCompensatorInRange(true) == 0)
        return false;
    if (m_distanceMeasured == 0 || !repBaseDistanceCurrent())
    {
        ErrNoDistanceDlgC box;
        box.run();
        return false;
    }
    const std::int32_t index = m_state->pointIndex;
    if (index < 0 || index > 3)
        return false;
    // The calls below work on copies, so the id field still holds the recorded point's id when the
    // program reads it.
    FixStringT recorded(m_ids[index]);
    recordMeasurement(RefPlaneStateT::PROGRAM_CODE, 0, false, recorded, nullptr, true, true);
    FixStringT next(m_ids[index]);
    incrementPointIdString(next, false);
    checkDoublePointId(next, 0, true, false);
    if (next.differs(m_ids[index]))
        m_pointRecorded = 1;
    return m_pointRecorded != 0;
}

// Replaces the command with an application command that startSearch fills in. The pending mark
// stays set until the program calls clearSearchPending, and the result is read through lookup().
void RepBasePtDlgC::search(CommandC*& command, const FixStringT& pattern, bool taken)
{
    delete command;
    command = new ApplCmdC(0);
    m_lookup.startSearch(command, pattern, RefPlaneStateT::PROGRAM_CODE, true, REPBASE_SEARCH_FILTER, taken, false);
    m_searchPending = 1;
}

// Deletes the command it is given, so callers must have read everything they need from it
// beforehand.
void RepBasePtDlgC::answer(CommandC*& command, std::int32_t value)
{
    delete command;
    command = new UserDlgCmdC(0, value);
    command->setTarget(this);
}

void RepBasePtDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        m_hz = refPointReadValue(21, VALUE_CURRENT);
        m_v = refPointReadValue(22, VALUE_CURRENT);
        // While tracking, distances change along with the angles, so all values are read again.
        if (edmTracking())
            readValues(false);
        // The answer to a measurement goes up as it is.
        if (command == nullptr)
            command = new NopCmdC();
        return;
    case MEASURING_KEY:
        // Key 18 stays the page key: the values of the other relations are
        // on the other pages.
        if (KeyEvtC::fromEvent(event)->getKeyCode() == KEY_17)
        {
            const std::int32_t index = m_state->pointIndex;
            if (index >= 0 && index < 4)
                focusById(id(FIRST_ID + index));
            command = new NopCmdC();
        }
        break;
    case MEASURING_TRIGGER_2:
        measureDistance();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        // The order matters: a failed measurement skips record, so the missing distance box does
        // not appear on top of it.
        if (measureDistance() && record())
            answer(command, VALUE_RECORDED);
        else
            command = new NopCmdC();
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

// Handles the commands of this dialog's own adgets and leaves other kinds to the base class. Each
// handled command becomes a no-operation unless a branch below puts another in its place.
void RepBasePtDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target has to be read before the command is deleted.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    const std::int32_t index = m_state->pointIndex;
    for (int i = 0; i < 4; ++i)
        if (from == m_idFields[i])
        {
            if (index >= 0 && index < 4)
                checkDoublePointId(m_ids[index], 0, false, true);
            // A new id for the first plane point starts a new plane, so slots 1 to 3, the measured
            // point included, are emptied. The dialog's ids are cleared too, because deactivate
            // would otherwise write the old ones back into the state.
            if (index == 0)
                for (int slot = 1; slot < 4; ++slot)
                {
                    m_state->points[slot].clear();
                    m_ids[slot].clear();
                }
            return;
        }
    if (from == m_reflectorField)
    {
        // The new height goes to the device first, so that the values read next are those it
        // reports with that height.
        devSetSysValue(REPBASE_REFLECTOR, m_reflector, false);
        readValues(false);
        return;
    }
    if (from != m_softkeys)
        return;
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    // Tested before the switch because this id does not depend on the dialog id.
    if (pressed == EXIT_SOFTKEY)
    {
        RepMsgExitDlgC box;
        // Any answer other than 1 keeps the no-operation, and the dialog stays open.
        if (box.run() == 1)
        {
            delete command;
            auto* end = new ApplCmdC();
            end->setOperation(nullptr, APPL_OP_END);
            command = end;
        }
        return;
    }
    const FixStringT current = index >= 0 && index < 4 ? m_ids[index] : FixStringT();
    // Subtracting the dialog id lets one switch serve both dialogs: 15628 in dialog 15600 and
    // 15663 in dialog 15635 both give 28, KEY_SEARCH.
    switch (pressed - m_dialogId)
    {
    case KEY_SEARCH:
        search(command, current, false);
        break;
    case KEY_SEARCH_ALL:
        // The pattern is a lone asterisk in place of the current id.
        search(command, FixStringT('*'), false);
        break;
    case KEY_SEARCH_TAKEN:
        search(command, current, true);
        break;
    case KEY_MEASURE_RECORD:
        if (measureDistance() && record() && m_distanceMeasured != 0)
            answer(command, VALUE_RECORDED);
        break;
    case KEY_DISTANCE:
        measureDistance();
        break;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        // The no-operation is deleted first because the returned command overwrites its pointer.
        // Without settings services a null application is passed on.
        delete command;
        command = startOrNotAvailable(
            settings != nullptr ? settings->createEdmSetupAppl(RefPlaneStateT::PROGRAM_CODE, 0) : nullptr,
            REPBASE_EDM_NAME);
        break;
    }
    case KEY_RECORD:
        // Records the distance already measured without taking a new one; the separate answer
        // value lets the program tell this from measuring and recording.
        if (record() && m_distanceMeasured != 0)
            answer(command, VALUE_RECORDED_ONLY);
        break;
    default:
        break;
    }
}
