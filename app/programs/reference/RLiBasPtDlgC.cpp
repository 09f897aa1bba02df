/*
 * Lets the user measure and record a point, or look one up in the job, for the line and arc
 * program. Trigger events and softkeys end in the same measure and record steps, which refresh the
 * member values whose addresses the fields were given. Three sets of values run side by side:
 * current, last measured, and kept, which outlives a failed measurement. After a record the id and
 * the kept coordinates are offered through the dialog's interface, and the recorded flag stays set
 * until it is cleared there.
 */
#include "app/programs/reference/RLiBasPtDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefPointDlgFields.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RLIBAS_DISTANCE_VALID = 160;
constexpr unsigned short RLIBAS_REFLECTOR = 87;
constexpr unsigned short RLIBAS_DISTANCES[3] = {31, 32, 33};
constexpr unsigned short RLIBAS_TARGET[3] = {81, 82, 83};
// The program's code.
constexpr std::uint8_t RLIBAS_PROGRAM_CODE = 115;

short rlibasDistanceStatus()
{
    return devGetStatusOr(RLIBAS_DISTANCE_VALID, 0);
}
} // namespace

RLiBasPtDlgC::RLiBasPtDlgC(std::int16_t dialogId)
    : UserDialogAdgC(dialogId), m_command(CMD_KIND_USER, 0), m_data(RLIDataC::getInstance()), m_dialogId(dialogId),
      m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_reflector(INVALID_DOUBLE), m_distanceMeasured(0), m_recorded(0),
      m_searchStarted(0)
{
    for (int i = 0; i < 3; ++i)
    {
        m_dist23[i] = m_dist22[i] = m_distKept[i] = INVALID_DOUBLE;
        m_coord22[i] = m_coord23[i] = m_coordKept[i] = INVALID_DOUBLE;
    }
    m_idField = new PointNoAdgC(id(POINT_ID), &m_pointId, &m_command);
    m_angleFields[0] = new AngleAdgC(id(HZ), &m_hz, nullptr, 21);
    m_angleFields[1] = new AngleAdgC(id(V), &m_v, nullptr, 22);
    static_assert(FIRST_COORDINATE_23 == FIRST_COORDINATE_22 + 3 && FIRST_COORDINATE_KEPT == FIRST_COORDINATE_22 + 6,
                  "the coordinate fields follow each other");
    // The arrays follow the field order, which differs between the groups: 23, 22, kept for
    // distances but 22, 23, kept for coordinates.
    refPointCreateValueFields(id(FIRST_DISTANCE), id(FIRST_COORDINATE_22), m_dist23, m_dist22, m_distKept, m_coord22,
                              m_coord23, m_coordKept, m_distanceFields, m_coordinateFields);
    m_reflectorField = new DistanceAdgC(id(REFLECTOR_HEIGHT), &m_reflector, &m_command, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    // Relies on the key offsets 31 to 37 being consecutive; a key outside that run gets no
    // softkey.
    for (int key = KEY_SEARCH; key <= KEY_RECORD; ++key)
        m_softkeys->addSoftkey(id(key), &m_command);
}

RLiBasPtDlgC::~RLiBasPtDlgC()
{
    // Taken off the screen while its fields still exist.
    hide();
    delete m_softkeys;
    delete m_reflectorField;
    refPointDeleteValueFields(m_angleFields, m_distanceFields, m_coordinateFields);
    delete m_idField;
}

bool RLiBasPtDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_idField->isUsable() && m_reflectorField->isUsable() &&
                  m_softkeys->isUsable();
    return usable && refPointValueFieldsUsable(m_angleFields, m_distanceFields, m_coordinateFields);
}

void RLiBasPtDlgC::activate()
{
    setNextFreePointId(m_pointId, 0, false);
    m_reflector = refPointReadValue(RLIBAS_REFLECTOR, VALUE_CURRENT);
    // m_distanceMeasured outlives a return to the dialog unless the status has dropped to 0. It
    // must be settled before the two reads below, since both test it.
    if (rlibasDistanceStatus() == 0)
        m_distanceMeasured = 0;
    devMeasAngle();
    readMeasuredValues(true);
    readCurrentValues();
    UserDialogAdgC::activate();
}

void RLiBasPtDlgC::readCurrentValues()
{
    m_hz = refPointReadValue(21, VALUE_CURRENT);
    m_v = refPointReadValue(22, VALUE_CURRENT);
    // Status 1 alone may stem from a distance measured before this dialog opened, so one from here
    // is required as well.
    const bool current = rlibasDistanceStatus() == 1 && m_distanceMeasured != 0;
    for (int k = 0; k < 3; ++k)
    {
        m_dist22[k] = current ? refPointReadValue(RLIBAS_DISTANCES[k], VALUE_CURRENT) : INVALID_DOUBLE;
        m_coord22[k] = current ? refPointReadValue(RLIBAS_TARGET[k], VALUE_CURRENT) : INVALID_DOUBLE;
    }
}

// Kept values change only with a distance measured here or on activation. If the status is 1 but
// nothing was measured here, activating empties the last-measured set yet fills the kept set from
// the last measurement; the same call with false leaves the kept set alone.
void RLiBasPtDlgC::readMeasuredValues(bool activating)
{
    const short status = rlibasDistanceStatus();
    if (status == 1 && m_distanceMeasured != 0)
    {
        for (int k = 0; k < 3; ++k)
        {
            m_dist23[k] = m_distKept[k] = refPointReadValue(RLIBAS_DISTANCES[k], VALUE_LAST_MEASUREMENT);
            m_coord23[k] = m_coordKept[k] = refPointReadValue(RLIBAS_TARGET[k], VALUE_LAST_MEASUREMENT);
        }
        return;
    }
    for (int k = 0; k < 3; ++k)
        m_dist23[k] = m_coord23[k] = INVALID_DOUBLE;
    if (!activating)
        return;
    for (int k = 0; k < 3; ++k)
    {
        m_distKept[k] = status != 0 ? refPointReadValue(RLIBAS_DISTANCES[k], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
        m_coordKept[k] = status != 0 ? refPointReadValue(RLIBAS_TARGET[k], VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    }
}

void RLiBasPtDlgC::measureDistance()
{
    // A failure clears the flag, so record then refuses. The flag is set before the reads because
    // they depend on it.
    m_distanceMeasured = runDistanceMeasurement(RLIBAS_PROGRAM_CODE) == 1 ? 1 : 0;
    readMeasuredValues(false);
    readCurrentValues();
}

void RLiBasPtDlgC::measureAndRecord()
{
    // A failed distance keeps what an earlier one in the dialog gave.
    if (runDistanceMeasurement(RLIBAS_PROGRAM_CODE) == 1)
        m_distanceMeasured = 1;
    readMeasuredValues(false);
    readCurrentValues();
    record();
}

void RLiBasPtDlgC::record()
{
    if (checkCompensatorInRange(true) == 0)
        return;
    if (m_distanceMeasured == 0)
    {
        ErrNoDistanceDlgC box;
        box.run();
        return;
    }
    const std::uint8_t code = m_data != nullptr ? m_data->getAppId() : RLIBAS_PROGRAM_CODE;
    const std::uint8_t subId = m_data != nullptr ? m_data->getAppSubId() : 0;
    // The record advances this copy, so m_pointId still names the stored point: after 12 is
    // recorded the copy reads 13 and m_recordedId becomes 12.
    FixStringT copy(m_pointId);
    recordMeasurement(code, subId, false, copy, nullptr, m_distanceMeasured != 0, true);
    // Only a record that went through advances the id.
    if (copy.differs(m_pointId))
    {
        m_recordedId = m_pointId;
        m_recorded = 1;
    }
    setPointIdText(m_pointId, 0);
}

void RLiBasPtDlgC::search(CommandC*& command, const FixStringT& pattern, bool taken)
{
    refStartPointSearch(m_lookup, pattern, taken, command);
    m_searchStarted = 1;
}

// Sent even when the record was refused, so isRecorded has to tell whether there is a point to
// take over.
void RLiBasPtDlgC::answerDone(CommandC*& command)
{
    delete command;
    command = new UserDlgCmdC(0, -1);
    command->setTarget(this);
}

void RLiBasPtDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        readCurrentValues();
        // While tracking, new distances arrive without a key press, so the last and kept sets
        // follow too once a distance was measured here.
        if (edmTracking())
            readMeasuredValues(false);
        break;
    case MEASURING_TRIGGER_2:
        measureDistance();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        measureAndRecord();
        answerDone(command);
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RLiBasPtDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void RLiBasPtDlgC::onUserCommand(CommandC*& command)
{
    EventHandlerC* from = command->getTarget();
    switch (refCommitIdOrReflector(from, m_idField, m_pointId, m_reflectorField, m_reflector))
    {
    case REF_COMMIT_POINT_ID:
        setPointIdText(m_pointId, 0);
        return;
    case REF_COMMIT_REFLECTOR:
        // The target height depends on the reflector height, so the measured coordinates are read
        // again.
        readMeasuredValues(false);
        return;
    case REF_COMMIT_NONE:
        break;
    }
    if (from != m_softkeys)
        return;
    // Softkey ids are the dialog id plus an offset: in dialog 5500 key 5532 gives 32,
    // KEY_MEASURE_RECORD.
    const std::int32_t pressed = m_softkeys->getPressedSoftkey() - m_dialogId;
    // The old command is finished with once its target is known; the empty one stands unless a
    // case below replaces it.
    delete command;
    command = new NopCmdC();
    switch (pressed)
    {
    case KEY_SEARCH:
        search(command, m_pointId, false);
        break;
    case KEY_MEASURE_RECORD:
        measureAndRecord();
        answerDone(command);
        break;
    case KEY_DISTANCE:
        measureDistance();
        break;
    case KEY_SEARCH_ALL:
        search(command, FixStringT('*'), false);
        break;
    case KEY_SEARCH_TAKEN:
        search(command, m_pointId, true);
        break;
    case KEY_EDM:
        refStartEdmSettings(m_data, command);
        break;
    case KEY_RECORD:
        record();
        answerDone(command);
        break;
    default:
        break;
    }
}

RLiBasPt2DlgC::RLiBasPt2DlgC() : RLiBasPtDlgC(DIALOG_ID)
{
    // Copied once, so the first point must be in place before this dialog is built; without data
    // the id stays empty.
    if (RLIDataC* data = RLIDataC::getInstance())
        m_firstId.assignNarrow(data->points[0].id);
    m_firstField = new PointNoAdgC(FIRST_POINT_FIELD, &m_firstId, nullptr);
}

RLiBasPt2DlgC::~RLiBasPt2DlgC()
{
    // The base destructor hides too, but runs only after m_firstField is gone.
    hide();
    delete m_firstField;
}

bool RLiBasPt2DlgC::isUsable() const
{
    return RLiBasPtDlgC::isUsable() && m_firstField->isUsable();
}
