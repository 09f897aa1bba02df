/*
 * Runs the measuring of a sets-of-angles station. A softkey leads to recordPointing, which pairs
 * two readings, and advance then goes from pointing to pointing, out on face 0 and back on face 1,
 * until endOfCycle checks the cycle. storeCycleAndGoOn writes a passed cycle and goes on to the
 * next cycle, the next redo cycle or finishRun, which compares the cycles with each other. The
 * work data carries the run's progress, so a dialog built later can resume it, while the dialog
 * keeps what is shown and the position of a cycle not yet stored. Positions count from 1 to 2 * P,
 * P being pointingsPerFace, and positions k and 2 * P - k + 1 aim at the same target.
 */
#include "app/programs/traverse/setsofangles/SoaMeasureDlgC.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/traverse/setsofangles/SoaApplC.h"
#include "app/programs/traverse/setsofangles/SoaChangeFaceMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaCheckTolMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaJobRecords.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxes.h"
#include "app/programs/traverse/setsofangles/SoaOutOfTolForCyclesMsgBoxC.h"
#include "app/programs/traverse/setsofangles/SoaStoredRecords.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/FSSoaResultForCycleIteratorC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

namespace
{
constexpr double SOAMEAS_PI = 3.14159265358979;
constexpr double SOAMEAS_TWO_PI = 6.28318530717958;
constexpr unsigned short SOAMEAS_STATUS_FACE = 122;
constexpr unsigned short SOAMEAS_STATUS_DISTANCE_VALID = 160;
constexpr unsigned short SOAMEAS_VALUE_HZ = 21;
constexpr unsigned short SOAMEAS_VALUE_V = 22;
constexpr unsigned short SOAMEAS_VALUE_SLOPE = 31;
constexpr std::uint8_t SOAMEAS_EDM_PROGRAM = 12;

// INVALID_DOUBLE marks an unset value and is also the upper bound, so one comparison refuses both;
// a NaN fails it as well and counts as unset.
bool soaMeasValid(double v)
{
    return v < INVALID_DOUBLE;
}

// Decides whether a reading keeps its slot in takeReading: one without a distance is not complete
// and is overwritten by the next.
bool soaMeasComplete(const SoaSimpleMeasC& r)
{
    return soaMeasValid(r.m_hz) && soaMeasValid(r.m_v) && soaMeasValid(r.m_slopeDistance);
}

// One missing value makes the mean unset. Used for vertical angles and distances; horizontal
// directions can lie on both sides of zero, where a plain half sum would be half a turn off, so
// they go through meanOfHzReadings.
double soaMeasHalfSum(double a, double b)
{
    return soaMeasValid(a) && soaMeasValid(b) ? (a + b) / 2.0 : INVALID_DOUBLE;
}

// Brings a difference of two directions into the range above -pi up to and including pi, one turn
// per pass: 6.2 becomes about -0.083, the short way round.
double soaMeasDifference(double d)
{
    while (d > SOAMEAS_PI)
        d -= SOAMEAS_TWO_PI;
    while (d <= -SOAMEAS_PI)
        d += SOAMEAS_TWO_PI;
    return d;
}

// The whole buffer is zeroed before the copy, so the text is terminated and no bytes of a former,
// longer text remain behind it. Longer input is cut at the capacity less one.
void soaMeasCopyText(char (&to)[FS_TEXT_CAPACITY], const char* from)
{
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

// A text too long for the buffer is refused rather than cut, since a shortened id could match
// another point. The buffer is then all zeros, which callers that ignore the result pass on as an
// empty text.
bool soaMeasNarrow(const FixStringT& wide, char (&out)[FS_TEXT_CAPACITY])
{
    std::memset(out, 0, sizeof out);
    return wide.length() < FS_TEXT_CAPACITY && wide.toNarrow(out, sizeof out);
}

// The current job's stored pointings (or cycle results) of the station,
// with their references.
template <class IteratorT, class RecordT>
std::vector<std::pair<FSRecordRefT, RecordT>> soaMeasStored(const char* station,
                                                            const char* (*stationOf)(const RecordT&))
{
    // The records are copied out before a caller sees them. markStoredMeasurements deletes and
    // writes pointings while it walks the list, which would disturb an iterator still open on the
    // job. An empty list can mean no match or a failed read; callers that must tell them apart
    // hold an FSReadWatchC.
    std::vector<std::pair<FSRecordRefT, RecordT>> out;
    FixStringT jobName;
    char job[FS_TEXT_CAPACITY * 4] = {};
    if (!soaCurrentJobName(jobName) || !jobName.toNarrow(job, sizeof job))
        return out;
    IteratorT records;
    // Without wrap-around next() ends at the last record; otherwise the loop below would start
    // over.
    records.setWrapAround(false);
    if (!records.open(job, false) || records.getCount() <= 0)
        return out;
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        RecordT record;
        // Records with a flag bit set are passed over, as are those of other stations.
        if (ref.isValid() && record.load(ref) && record.getFlagBits() == 0 &&
            std::strcmp(stationOf(record), station) == 0)
            out.emplace_back(ref, record);
    } while (records.next());
    return out;
}

const char* soaMeasStationOf(const FSSoaMeasC& r)
{
    return r.m_id1;
}

const char* soaMeasStationOfResult(const FSSoaResultForCycleC& r)
{
    return r.m_id;
}
} // namespace

// Builds the dialog for a new run or for one already started. The fields are bound to the members
// by address, so later changes of m_hz, m_cycle and the others are what the fields show. A started
// run takes its cycle, target and pointing from the work data; a new one is set up by startFresh
// first.
SoaMeasureDlgC::SoaMeasureDlgC(SoaApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application),
      m_workData(application != nullptr ? application->getWorkData() : SoaWorkDataC::getInstance()),
      m_targetCount(0), m_cycleCount(0), m_closureMode(1), m_runComplete(0), m_resumeChecks(0), m_busy(0),
      m_unstoredPosition(0),
      m_targetHeight(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE), m_slopeDistance(INVALID_DOUBLE),
      m_cycle(INVALID_DOUBLE), m_command(DIALOG_ID, 0), m_targetField(TARGET_FIELD, &m_targetId, nullptr),
      m_heightField(HEIGHT_FIELD, &m_targetHeight, nullptr, 0, 0.0),
      m_hzField(HZ_FIELD, &m_hz, nullptr, SOAMEAS_VALUE_HZ), m_vField(V_FIELD, &m_v, nullptr, SOAMEAS_VALUE_V),
      m_distanceField(DISTANCE_FIELD, &m_slopeDistance, nullptr, 0, INVALID_DOUBLE),
      m_cycleField(CYCLE_FIELD, &m_cycle, nullptr), m_softkeys(SOFTKEY_BAR)
{
    m_cycleField.setDecimals(0);
    m_cycleField.setRange(1.0, 10.0);
    // Everything shown is measured or stored: nothing is typed here.
    for (AdgetC* field : std::initializer_list<AdgetC*>{&m_targetField, &m_heightField, &m_hzField, &m_vField,
                                                        &m_distanceField, &m_cycleField})
    {
        field->setStateFlag(true);
        field->setSecondFlag(true);
    }
    m_softkeys.addSoftkey(KEY_ALL, &m_command);
    m_softkeys.addSoftkey(KEY_DIST, &m_command);
    m_softkeys.addSoftkey(KEY_RECORD, &m_command);
    m_softkeys.addSoftkey(KEY_EDM, &m_command);
    m_targetCount = m_workData->getTargetCount();
    m_cycleCount = m_workData->getCycleCount();
    m_closureMode = m_workData->getClosureMode();
    if (m_workData->isStarted())
    {
        m_cycle = m_workData->getCurrentCycle();
    }
    else
    {
        // The order matters: startFresh empties the target entries that loadTargets then fills,
        // and it chooses m_cycle, which getShownCycle passes to the work data below.
        startFresh();
        m_workData->setCurrentTarget(1);
        m_workData->loadTargets(m_workData->getStationId());
        m_workData->setCurrentPointing(1);
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(getShownCycle()));
        m_workData->setFace(0);
        m_workData->setStarted(true);
    }
    const FSSoaTgInfoC& target = m_workData->getTarget(m_workData->getCurrentTarget());
    m_targetId.assignNarrow(target.m_id2);
    m_targetHeight = target.m_value;
    refreshAngles();
}

SoaMeasureDlgC::~SoaMeasureDlgC()
{
    hide();
}

// Prepares a run from the first cycle still marked as pending. With cycles 1 and 2 done and 3
// pending, m_cycle becomes 3 and the run continues there. With none pending it sets m_resumeChecks
// instead, and activate then calls finishRun.
void SoaMeasureDlgC::startFresh()
{
    m_targetId.clear();
    m_targetHeight = INVALID_DOUBLE;
    m_slopeDistance = INVALID_DOUBLE;
    m_workData->clearRedoList();
    m_workData->setClosingDone(true);
    m_workData->setRedoMode(false);
    for (int t = 1; t <= SoaWorkDataC::TARGET_ENTRIES; ++t)
        m_workData->setTarget(t, FSSoaTgInfoC());
    int first = 0;
    for (int c = 1; c <= m_cycleCount && c <= SoaWorkDataC::MAX_CYCLES && first == 0; ++c)
        if (m_workData->getCyclePending(c) == 1)
            first = c;
    if (first != 0)
    {
        m_cycle = first;
        m_workData->clearReadings();
        m_workData->clearCycleResults();
        m_workData->clearPointings();
        return;
    }
    // Every cycle measured, the redo declined or left: the run goes on where
    // it stopped, with the checks between cycles over the stored results on
    // the first activation. The cycle shown is the last one, never a number
    // outside the station's cycles.
    m_workData->clearOutOfTolFlags();
    m_workData->clearReadings();
    m_workData->clearCycleResults();
    m_workData->clearPointings();
    m_cycle = m_cycleCount >= 1 && m_cycleCount <= SoaWorkDataC::MAX_CYCLES ? m_cycleCount : 1;
    m_resumeChecks = 1;
}

// An unset cycle counts as 1, so the conversion to int is not done on INVALID_DOUBLE.
int SoaMeasureDlgC::getShownCycle() const
{
    return soaMeasValid(m_cycle) ? static_cast<int>(m_cycle) : 1;
}

// In closure mode 0 each face has one pointing more, the closing one back to target 1. With three
// targets that gives 4 per face and 8 positions; in the other modes 3 and 6.
int SoaMeasureDlgC::pointingsPerFace() const
{
    return m_closureMode == 0 ? m_targetCount + 1 : m_targetCount;
}

bool SoaMeasureDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_targetField.isUsable() && m_heightField.isUsable() &&
           m_hzField.isUsable() && m_vField.isUsable() && m_distanceField.isUsable() && m_cycleField.isUsable() &&
           m_softkeys.isUsable();
}

// The target must be this dialog: filterCommand takes a user dialog command with another target
// for a softkey. The caller receives a new command that it hands on.
CommandC* SoaMeasureDlgC::answer(std::int32_t value)
{
    auto* done = new UserDlgCmdC(DIALOG_ID, value);
    done->setTarget(this);
    return done;
}

// An angle the device refuses keeps its former value. The local value is made unset again between
// the two queries, so the horizontal direction can't pass for a vertical angle.
void SoaMeasureDlgC::refreshAngles()
{
    double display = 0.0;
    double value = INVALID_DOUBLE;
    if (devGetSysValue(SOAMEAS_VALUE_HZ, VALUE_CURRENT, display, value) == 0)
        m_hz = value;
    value = INVALID_DOUBLE;
    if (devGetSysValue(SOAMEAS_VALUE_V, VALUE_CURRENT, display, value) == 0)
        m_v = value;
}

// Measures the angles, asks for the other face when the instrument does not stand in the one the
// work data expects, and runs the checks left over by startFresh. Both steps wait until m_busy is
// zero, because the boxes they show activate this dialog again.
void SoaMeasureDlgC::activate()
{
    DialogAdgC::activate();
    devMeasAngle();
    refreshAngles();
    // A box of the run control closing activates the dialog again: the run
    // control asks for the face itself then.
    short face = 0;
    if (m_busy == 0 && devGetStatus(SOAMEAS_STATUS_FACE, face) == 0 &&
        static_cast<std::uint16_t>(face) != m_workData->getFace() && m_workData->getFace() <= 1 &&
        m_resumeChecks == 0)
    {
        BusyT busy(m_busy);
        changeFace(static_cast<std::int16_t>(m_workData->getFace()));
    }
    UserDialogAdgC::activate();
    if (m_resumeChecks != 0 && m_busy == 0)
    {
        BusyT busy(m_busy);
        // Cleared before the checks run, so that a later activation does not repeat them.
        m_resumeChecks = 0;
        FixStringT jobName;
        soaCurrentJobName(jobName);
        finishRun(jobName, m_workData->getStationId());
    }
}

// The base class goes first, and a command it has produced ends the handling here. A measurement
// event only refreshes the shown angles; it records nothing.
void SoaMeasureDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    if (command != nullptr || event == nullptr)
        return;
    if (const KeyEvtC* key = KeyEvtC::fromEvent(event))
        onKey(key->getKeyCode(), command);
    else if (event->getType() == UI_EVENT_MEASUREMENT)
        refreshAngles();
}

// Esc asks before leaving. Either answer sets a command: the forward value to leave, or an empty
// command that keeps the dialog open.
void SoaMeasureDlgC::onKey(std::int32_t keyCode, CommandC*& command)
{
    if (keyCode != KEY_ESC)
        return;
    BusyT busy(m_busy);
    SoaExitMsgBoxC box;
    if (box.run() == 1)
        command = answer(SoaApplC::VALUE_FORWARD);
    else
        command = new NopCmdC();
}

// Separates softkeys from this dialog's own answers by the target: those made by answer() aim at
// this dialog and go to the base class, the rest are handled as softkeys.
void SoaMeasureDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER_DLG && command->getTarget() != this)
    {
        onSoftkey(command);
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

// Sends a softkey to its handler. The handlers own the command passed in: they delete it and put
// their own in its place. A finished run and an unstored cycle are dealt with before the keys'
// normal work, and the EDM key stays available in both states.
void SoaMeasureDlgC::onSoftkey(CommandC*& command)
{
    const AdgetC* from = toAdget(command->getTarget());
    if (from == nullptr || from->getId() != SOFTKEY_BAR)
        return;
    BusyT busy(m_busy);
    if (m_runComplete != 0 && m_softkeys.getPressedSoftkey() != KEY_EDM)
    {
        // The run ended on this dialog's activation: nothing more to record.
        delete command;
        command = answer(SoaApplC::VALUE_CHOICE);
        return;
    }
    if (m_unstoredPosition != 0 &&
        (m_softkeys.getPressedSoftkey() == KEY_ALL || m_softkeys.getPressedSoftkey() == KEY_RECORD))
    {
        // The measured cycle is not in the job yet: these keys store it
        // (again) before anything else is measured.
        FixStringT jobName;
        soaCurrentJobName(jobName);
        storeCycleAndGoOn(m_unstoredPosition, jobName, m_workData->getStationId());
        afterRecording(command);
        return;
    }
    switch (m_softkeys.getPressedSoftkey())
    {
    case KEY_ALL:
        onMeasureAll(command);
        return;
    case KEY_DIST:
        onDistance(command);
        return;
    case KEY_RECORD:
        onRecord(command);
        return;
    case KEY_EDM:
        openEdmSettings(command);
        return;
    default:
        return;
    }
}

// After the last target of face 0 in closure mode 0, advance sets closing as not done. The next
// record then belongs to position n + 1, whatever the current pointing says.
int SoaMeasureDlgC::positionToRecord() const
{
    if (m_closureMode == 0 && !m_workData->isClosingDone())
        return m_targetCount + 1;
    return m_workData->getCurrentPointing();
}

// Ends a recording key. The distance is unset so that it is not taken into the next reading, and
// the next target is shown. Once finishRun has completed the run, the answer leads on to the
// choice instead.
void SoaMeasureDlgC::afterRecording(CommandC*& command)
{
    delete command;
    if (m_runComplete != 0)
    {
        command = answer(SoaApplC::VALUE_CHOICE);
        return;
    }
    m_slopeDistance = INVALID_DOUBLE;
    showCurrentTarget();
    command = new NopCmdC();
}

// Measures the distance, then reads the angles and records all three together. The recording goes
// on even when the measurement returns 0; a reading without a distance then stays incomplete and
// is replaced by the next.
void SoaMeasureDlgC::onMeasureAll(CommandC*& command)
{
    if (runDistanceMeasurement(0) != 0)
    {
        double display = 0.0;
        getSysValueOrInvalid(SOAMEAS_VALUE_SLOPE, VALUE_CURRENT, display, m_slopeDistance);
    }
    refreshAngles();
    recordPointing(positionToRecord());
    afterRecording(command);
}

// Records with the distance already held in m_slopeDistance, as left by the distance key, and only
// while the device reports a valid one. Otherwise nothing is recorded and the same target is shown
// again.
void SoaMeasureDlgC::onRecord(CommandC*& command)
{
    autoSwitchEdmToPrism(false);
    if (devGetStatusOr(SOAMEAS_STATUS_DISTANCE_VALID, 0) == 1)
    {
        refreshAngles();
        recordPointing(positionToRecord());
    }
    afterRecording(command);
}

// Shows a distance without recording it. The status decides at the end: if valid, the value of the
// last measurement replaces the current one, if not, the field is emptied, so an old distance does
// not stay on view.
void SoaMeasureDlgC::onDistance(CommandC*& command)
{
    double display = 0.0;
    if (runDistanceMeasurement(0) != 0)
        getSysValueOrInvalid(SOAMEAS_VALUE_SLOPE, VALUE_CURRENT, display, m_slopeDistance);
    if (devGetStatusOr(SOAMEAS_STATUS_DISTANCE_VALID, 0) == 1)
        getSysValueOrInvalid(SOAMEAS_VALUE_SLOPE, VALUE_LAST_MEASUREMENT, display, m_slopeDistance);
    else
        m_slopeDistance = INVALID_DOUBLE;
    delete command;
    command = new NopCmdC();
}

void SoaMeasureDlgC::openEdmSettings(CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    delete command;
    command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(SOAMEAS_EDM_PROGRAM, 0) : nullptr,
                                  KEY_EDM);
    // Aimed at this dialog so that filterCommand does not treat it as another softkey press.
    if (command != nullptr)
        command->setTarget(this);
}

// Maps a position to the target aimed at; face 1 runs through the targets backwards. With three
// targets in closure mode 0, positions 1 to 8 give 1, 2, 3, 1, 1, 3, 2, 1: position 6 is 2 * 3 - 6
// + 3 = 3. In the other modes positions 1 to 6 give 1, 2, 3, 3, 2, 1.
int SoaMeasureDlgC::targetOfPosition(int k) const
{
    const int n = m_targetCount;
    if (k <= n)
        return k;
    if (m_closureMode == 0)
    {
        if (k == n + 1 || k == n + 2 || k == 2 * n + 2)
            return 1;
        return 2 * n - k + 3;
    }
    return 2 * n - k + 1;
}

void SoaMeasureDlgC::showCurrentTarget()
{
    const int k = m_workData->getCurrentPointing();
    // A redo can skip the last target of face 0, and advance then never reaches its own change of
    // face. With three targets and only target 2 to repeat, position 2 is followed by 5, and the
    // change is asked for here.
    if (m_closureMode != 0 && k > m_targetCount && m_workData->getFace() == 0)
        changeFace(1);
    const int target = targetOfPosition(k);
    const FSSoaTgInfoC& entry = m_workData->getTarget(target);
    m_targetId.assignNarrow(entry.m_id2);
    m_targetHeight = entry.m_value;
    m_cycle = m_workData->getCurrentCycle();
    m_workData->setCurrentTarget(static_cast<std::uint16_t>(target));
}

// Only runs the box. The face the run expects is set by the callers in the work data, and
// takeReading later overwrites it with the one the instrument reports.
void SoaMeasureDlgC::changeFace(std::int16_t face)
{
    SoaChangeFaceMsgBoxC box(face);
    box.run();
}

// Puts the shown values into the first slot whose reading is not complete, slot 0 before slot 1.
// The face comes from the instrument, not from the plan, and recordPointing uses it to choose
// which half of the result to fill. With both slots complete nothing is stored.
void SoaMeasureDlgC::takeReading(int k)
{
    short face = 0;
    devGetStatus(SOAMEAS_STATUS_FACE, face);
    m_workData->setFace(static_cast<std::uint16_t>(face));
    SoaSimpleMeasC reading;
    reading.m_position = static_cast<std::int16_t>(k);
    reading.m_cycle = getShownCycle();
    reading.m_face = face;
    reading.m_hz = m_hz;
    reading.m_v = m_v;
    reading.m_slopeDistance = m_slopeDistance;
    reading.m_valid = 1;
    if (!soaMeasComplete(m_workData->getReading(0)))
        m_workData->storeReading(0, reading);
    else if (!soaMeasComplete(m_workData->getReading(1)))
        m_workData->storeReading(1, reading);
}

// Takes one reading for position k and completes the pointing once two readings agree in
// direction, vertical angle and distance. After a first reading the position stays the same, so
// the next key press gives the second. A position outside 1 to 2 * P is ignored.
void SoaMeasureDlgC::recordPointing(int k)
{
    if (k < 1 || k > 2 * pointingsPerFace())
        return;
    takeReading(k);
    const SoaSimpleMeasC first = m_workData->getReading(0);
    const SoaSimpleMeasC second = m_workData->getReading(1);
    const std::uint16_t face = m_workData->getFace();
    if (soaMeasComplete(first) && soaMeasComplete(second))
    {
        if (m_workData->checkHzReadings(first.m_hz, second.m_hz) != 0 &&
            m_workData->checkVReadings(first.m_v, second.m_v) != 0 &&
            m_workData->checkSdReadings(first.m_slopeDistance, second.m_slopeDistance) != 0)
        {
            // Starts from the pointing already held, because a redo may need only some of its
            // groups; the values of the others must survive.
            FSSoaMeasC p = m_workData->getPointing(k);
            char id[FS_TEXT_CAPACITY];
            if (m_closureMode == 0 && (k == m_targetCount + 1 || k == m_targetCount + 2))
                soaMeasCopyText(p.m_id2, SoaWorkDataC::CLOSING_ID);
            else if (soaMeasNarrow(m_targetId, id))
                soaMeasCopyText(p.m_id2, id);
            if (soaMeasNarrow(m_workData->getStationId(), id))
                soaMeasCopyText(p.m_id1, id);
            p.m_set = first.m_cycle;
            p.m_number2 = static_cast<std::int16_t>(face);
            // Zero marks the pointing as measured, and nextPointing passes over it from now on.
            p.m_number3 = 0;
            // Each group is replaced only if it is unset. In a redo for the distance alone, the
            // loaded angles stay and the newly read ones are dropped.
            if (m_workData->isPointingGroupUnset(k, SoaWorkDataC::GROUP_HZ) != 0)
            {
                p.m_angle1 = first.m_hz;
                p.m_angle2 = second.m_hz;
            }
            if (m_workData->isPointingGroupUnset(k, SoaWorkDataC::GROUP_V) != 0)
            {
                p.m_angle3 = first.m_v;
                p.m_angle4 = second.m_v;
            }
            if (m_workData->isPointingGroupUnset(k, SoaWorkDataC::GROUP_SD) != 0)
            {
                p.m_value5 = first.m_slopeDistance;
                p.m_value6 = second.m_slopeDistance;
            }
            m_workData->clearReadings();
            m_workData->storePointing(k, p);
            const double hz = SoaWorkDataC::meanOfHzReadings(p.m_angle1, p.m_angle2);
            const double v = soaMeasHalfSum(p.m_angle3, p.m_angle4);
            const double sd = soaMeasHalfSum(p.m_value5, p.m_value6);
            // Both faces of a target share one result. With P = 4, position 7 on face 1 gives 8 -
            // 7 + 1 = 2, the result that position 2 began on face 0.
            const int target = face == 0 ? k : 2 * pointingsPerFace() - k + 1;
            FSSoaResultForCycleC r = m_workData->getCycleResult(target);
            if (face == 0)
            {
                r.m_value1 = hz;
                r.m_value5 = v;
                r.m_value8 = sd;
                r.m_number2 = k;
                if (soaMeasNarrow(m_workData->getStationId(), id))
                    soaMeasCopyText(r.m_id, id);
                r.m_cycle = getShownCycle();
            }
            else
            {
                r.m_value2 = hz;
                r.m_value6 = v;
                r.m_value9 = sd;
            }
            m_workData->storeCycleResult(target, r);
            advance(k);
            return;
        }
        // The newer reading becomes the first of the pointing.
        m_workData->storeReading(0, second);
        // With slot 1 empty again a single further reading is enough: if readings 1 and 2
        // disagree, reading 3 is compared with 2. The pointing itself has not been changed.
        SoaSimpleMeasC cleared;
        m_workData->storeReading(1, cleared);
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(getShownCycle()));
        m_workData->setFace(face);
        m_workData->setCurrentPointing(static_cast<std::uint16_t>(k));
        SoaReadOutOfTolMsgBoxC box;
        box.run();
        return;
    }
    if (first.m_valid != 0 && second.m_valid == 0)
    {
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(getShownCycle()));
        m_workData->setFace(face);
        m_workData->setCurrentPointing(static_cast<std::uint16_t>(k));
    }
}

// Throws away everything measured in the current cycle after a failed misclosure and begins it
// again at position 1 on face 0. The cycle number stays, and nothing in the job is touched, since
// a cycle is written only after its checks.
void SoaMeasureDlgC::restartCycle()
{
    m_workData->clearReadings();
    m_workData->clearCycleResults();
    m_workData->clearPointings();
    m_workData->setCurrentCycle(static_cast<std::uint16_t>(getShownCycle()));
    m_workData->setFace(0);
    m_workData->setCurrentPointing(1);
    m_workData->setClosingDone(true);
    SoaMisClOutOfTolMsgBoxC box;
    box.run();
}

// Finds the next position after k still to be measured, recognised by a nonzero m_number3, and
// returns 1. When none is left it returns 0 and sets the current pointing to 1, ready for a new
// pass. In a redo this skips pointings that keep their stored values.
int SoaMeasureDlgC::nextPointing(int k)
{
    const int last = 2 * pointingsPerFace();
    for (int p = k + 1; p <= last && p <= SoaWorkDataC::POSITIONS; ++p)
        if (m_workData->getPointing(p).m_number3 != 0)
        {
            m_workData->setCurrentPointing(static_cast<std::uint16_t>(p));
            return 1;
        }
    m_workData->setCurrentPointing(1);
    return 0;
}

// With cycles 2 and 5 listed, cycle 2 leads to 5 at pointing 1. For the last entry, or a cycle not
// listed, it returns 0 and changes nothing.
int SoaMeasureDlgC::nextRedoCycle(int cycle)
{
    const int count = m_workData->getRedoCount();
    for (int i = 0; i + 1 < count; ++i)
        if (m_workData->getRedoCycle(i) == cycle)
        {
            m_workData->setCurrentCycle(m_workData->getRedoCycle(i + 1));
            m_workData->setCurrentPointing(1);
            return 1;
        }
    return 0;
}

// Decides what follows a completed pointing k. On face 0 the run goes on to target n, then to the
// closing pointing in closure mode 0, whose misclosure is checked before the face changes. On face
// 1 each pointing completes a target, and the last position ends the cycle.
void SoaMeasureDlgC::advance(int k)
{
    FixStringT jobName;
    soaCurrentJobName(jobName);
    const FixStringT station = m_workData->getStationId();
    const int n = m_targetCount;
    if (m_workData->getFace() == 0)
    {
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(getShownCycle()));
        nextPointing(k);
        if (k < n)
            return;
        if (k == n && m_closureMode != 0)
        {
            m_workData->setFace(1);
            changeFace(1);
            return;
        }
        if (k == n)
        {
            // The face stays 0: positionToRecord now directs the next reading to the closing
            // pointing n + 1.
            m_workData->setClosingDone(false);
            return;
        }
        if (m_workData->checkMisclosure(0) == 0)
        {
            restartCycle();
            return;
        }
        m_workData->setFace(1);
        changeFace(1);
        m_workData->setClosingDone(true);
        return;
    }
    const int positions = 2 * pointingsPerFace();
    // The target's face 0 half is already in its result, so the two can be combined. This must
    // come before endOfCycle, whose checks and reduction read the cycle's results.
    m_workData->combineFaces(positions - k + 1);
    if (k < positions)
    {
        m_workData->setFace(1);
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(getShownCycle()));
        nextPointing(k);
        return;
    }
    endOfCycle(k, jobName, station);
}

// Marks for one group the pointings to repeat when the spread check names result w. With three
// targets in closure mode 0 and w = 2, these are positions 2, 7, 1, 5, 4 and 8: the target itself
// and target 1 on both faces. If w is target 1, every position is marked, because the other
// directions are reduced to it.
void SoaMeasureDlgC::markSpreadFailure(int w, int group)
{
    const int P = pointingsPerFace();
    const int last = 2 * P;
    auto markAll = [&] {
        for (int p = 1; p <= last; ++p)
            m_workData->markPointingForRedo(p, group);
    };
    if (m_closureMode != 0)
    {
        if (w == 1)
        {
            markAll();
            return;
        }
        m_workData->clearCycleResultGroup(1, group);
        m_workData->clearCycleResultGroup(w, group);
        for (int p : {w, last - w + 1, 1, last})
            m_workData->markPointingForRedo(p, group);
        return;
    }
    m_workData->clearCycleResultGroup(1, group);
    m_workData->clearCycleResultGroup(P, group);
    if (w == 1 || w == P)
    {
        markAll();
        return;
    }
    m_workData->clearCycleResultGroup(w, group);
    for (int p : {w, last - w + 1, 1, P + 1, P, last})
        m_workData->markPointingForRedo(p, group);
}

// Turns the directions in m_value3 into directions from target 1 in m_value4, which is zero for
// target 1 itself. In closure mode 0 the reference is the middle of the opening and closing
// direction: in degrees, 0.0002 and 359.9996 differ by -0.0006, so the reference is -0.0001,
// brought to 359.9999.
void SoaMeasureDlgC::reduceDirections()
{
    const int P = pointingsPerFace();
    double reference = m_workData->getCycleResult(1).m_value3;
    if (m_closureMode == 0)
    {
        // The two directions to target 1 averaged as angles: on both sides
        // of zero their plain average lies half a turn off.
        const double closing = m_workData->getCycleResult(P).m_value3;
        reference += soaMeasDifference(closing - reference) / 2.0;
        if (reference < 0.0)
            reference += SOAMEAS_TWO_PI;
        if (reference >= SOAMEAS_TWO_PI)
            reference -= SOAMEAS_TWO_PI;
        FSSoaResultForCycleC r = m_workData->getCycleResult(P);
        r.m_value4 = 0.0;
        m_workData->storeCycleResult(P, r);
    }
    for (int i = 1; i <= m_targetCount; ++i)
    {
        FSSoaResultForCycleC r = m_workData->getCycleResult(i);
        if (i == 1)
        {
            r.m_value4 = 0.0;
        }
        else
        {
            // A target left of the reference gives a negative value and gets a full turn: a
            // direction of 20 degrees from a reference of 350 gives -330, so 30.
            double reduced = r.m_value3 - reference;
            if (reduced < 0.0)
                reduced += SOAMEAS_TWO_PI;
            r.m_value4 = reduced;
        }
        m_workData->storeCycleResult(i, r);
    }
}

// Checks a cycle whose last position has been recorded, and stores it only if it passes. Both
// spread checks run even when the first fails, so that one repetition covers directions and
// vertical angles together.
void SoaMeasureDlgC::endOfCycle(int k, const FixStringT& jobName, const FixStringT& station)
{
    const int c = getShownCycle();
    if (m_closureMode == 0 && m_workData->checkMisclosure(1) == 0)
    {
        restartCycle();
        changeFace(0);
        return;
    }
    const int collimation = m_workData->checkCollimationSpread();
    if (collimation != 0)
    {
        m_workData->clearReadings();
        markSpreadFailure(collimation, SoaWorkDataC::GROUP_HZ);
        m_workData->setFace(0);
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(c));
        // k is the last position here, so the search finds nothing and sets the current pointing
        // to 1, where the repetition starts.
        nextPointing(k);
    }
    const int index = m_workData->checkIndexSpread();
    if (index != 0)
    {
        m_workData->clearReadings();
        markSpreadFailure(index, SoaWorkDataC::GROUP_V);
        m_workData->setFace(0);
        m_workData->setCurrentCycle(static_cast<std::uint16_t>(c));
        nextPointing(k);
    }
    {
        const bool passed = collimation == 0 && index == 0;
        SoaCheckTolMsgBoxC box(collimation != 0 ? 1 : 0, index != 0 ? 1 : 0, passed ? 1 : 0);
        box.run();
        // Whatever the answer, a failed check keeps its redo: the cycle is
        // never written with the values the check cleared.
        if (!passed)
        {
            changeFace(0);
            return;
        }
    }
    reduceDirections();
    storeCycleAndGoOn(k, jobName, station);
}

// Stores the shown cycle and goes one of three ways: to the next cycle, to the next cycle of the
// redo list, or to finishRun after the last one. A record key calls it again with
// m_unstoredPosition when the store has failed, so it must be repeatable from the same state.
void SoaMeasureDlgC::storeCycleAndGoOn(int k, const FixStringT& jobName, const FixStringT& station)
{
    const int c = getShownCycle();
    const bool redo = m_workData->isRedoMode();
    const int redoCount = m_workData->getRedoCount();
    const bool lastRedo = redoCount > 0 && m_workData->getRedoCycle(redoCount - 1) == c;
    // A cycle whose store failed (its box shown) stays as measured, still to
    // measure in the job's eyes: the record keys store it again once there
    // is room, leaving the program drops it.
    m_unstoredPosition = 0;
    if (!redo && c < m_cycleCount)
    {
        // k is 2 * P, so no position follows, and the call returns 0 after setting the current
        // pointing to 1.
        if (nextPointing(k) == 0)
        {
            if (!storeCycle(jobName, station, false))
            {
                m_unstoredPosition = k;
                return;
            }
            // Only after the store has succeeded does the run move on; clearing the measured
            // values earlier would leave nothing to store again.
            m_workData->setCurrentCycle(static_cast<std::uint16_t>(c + 1));
            m_workData->setCyclePending(c, 0);
            m_workData->clearPointings();
            m_workData->clearCycleResults();
        }
        m_workData->setFace(0);
        changeFace(0);
        return;
    }
    // The cycle and what its key writes after it (the next redo cycle's
    // results gone; at the end of the run the checks' marks and the
    // results) reach the job together or not at all.
    char job[FS_TEXT_CAPACITY] = {};
    soaMeasNarrow(jobName, job);
    FSWriteTransactionC whole(job, {FS_CONTENT_FIXPOINT});
    // Rolled back (its box shown), the run stands as it did before the key:
    // the cycle still measured and to be stored by the record keys.
    const std::unique_ptr<SoaWorkDataC::StateT> saved = m_workData->saveState();
    const double shownCycle = m_cycle;
    auto rolledBack = [&] {
        m_workData->restoreState(*saved);
        m_cycle = shownCycle;
        m_unstoredPosition = k;
    };
    if (redo && !lastRedo)
    {
        if (!storeCycle(jobName, station, true))
        {
            m_unstoredPosition = k;
            return;
        }
        // The order is fixed: the next cycle must be current before reloadCycle reads it, and its
        // stored results are deleted only after that reading.
        nextRedoCycle(c);
        if (!reloadCycle(station))
        {
            whole.rollback();
            IntMemoryFullDlgC box;
            box.run();
            rolledBack();
            return;
        }
        if (!deleteStoredCycleResults(m_workData->getCurrentCycle()) || !commitJobAction(whole))
        {
            rolledBack();
            return;
        }
        m_workData->setFace(0);
        changeFace(0);
        return;
    }
    if (!storeCycle(jobName, station, redo))
    {
        m_unstoredPosition = k;
        return;
    }
    m_workData->setCyclePending(c, 0);
    if (!finishRun(jobName, station, &whole))
        rolledBack();
}

// Compares the stored cycles and either completes the run or offers a redo. It returns false only
// when the job's changes were not committed, in which case the caller restores its own state too.
// Called without a transaction, as from activate, it begins its own.
bool SoaMeasureDlgC::finishRun(const FixStringT& jobName, const FixStringT& station, FSWriteTransactionC* begun)
{
    const std::unique_ptr<SoaWorkDataC::StateT> saved = m_workData->saveState();
    const std::uint8_t runComplete = m_runComplete;
    // Each round of checks flags and lists only what fails now: the redo
    // list takes a cycle once and never more than the station's cycles.
    m_workData->clearOutOfTolFlags();
    m_workData->clearRedoList();
    m_workData->setCycleCheckFailed(false);
    bool failedKind[3] = {false, false, false};
    bool written = true;
    {
        // The checks' marks (each a pointing written again) and, for a run
        // within tolerance, the targets' results with the cycles' results
        // gone: one transaction (the caller's when it began one), committed
        // before any box shows.
        char job[FS_TEXT_CAPACITY] = {};
        soaMeasNarrow(jobName, job);
        FSWriteTransactionC own(begun == nullptr ? job : nullptr, {FS_CONTENT_FIXPOINT});
        FSWriteTransactionC& whole = begun != nullptr ? *begun : own;
        m_marksFailed = false;
        for (int kind = 0; kind < 3; ++kind)
            failedKind[kind] = checkBetweenCycles(station, kind);
        written = !m_marksFailed;
        m_workData->clearPointings();
        m_workData->clearCycleResults();
        if (written && !m_workData->isCycleCheckFailed())
        {
            // From here on the softkeys, apart from the EDM key, answer with the choice. The value
            // is put back below if the writes fail.
            m_runComplete = 1;
            // The targets' results are computed and written while the cycles' results are still in
            // the job; the next loop deletes those.
            for (int t = 1; t <= m_targetCount && written; ++t)
                written = soaWriteTargetResult(jobName, m_workData->computeTargetResult(t));
            for (int c = 1; c <= m_cycleCount && written; ++c)
                written = deleteStoredCycleResults(c);
        }
        written = written && commitJobAction(whole);
    }
    if (!written)
    {
        // Nothing of it is in the job (its box shown): no check's box, no
        // result, the run as it was.
        m_workData->restoreState(*saved);
        m_runComplete = runComplete;
        return false;
    }
    for (int kind = 0; kind < 3; ++kind)
        if (failedKind[kind])
        {
            SoaOutOfTolForCyclesMsgBoxC box(m_application, static_cast<std::int16_t>(kind));
            box.run();
        }
    if (m_workData->isCycleCheckFailed())
    {
        // Cycles are listed in rising order, each once if any of its targets is flagged, and the
        // redo works through them in that order.
        for (int c = 1; c <= m_cycleCount && c <= SoaWorkDataC::MAX_CYCLES; ++c)
        {
            bool failed = false;
            for (int t = 1; t <= m_targetCount && !failed; ++t)
                failed = m_workData->getOutOfTolFlag(c, t, SoaAvgOutOfTolInfoC::FLAG_ANY);
            if (failed)
                m_workData->addRedoCycle(static_cast<std::uint16_t>(c));
        }
        SoaRedoMsgBoxC box;
        if (box.run() == 1 && m_workData->getRedoCount() > 0)
        {
            const std::unique_ptr<SoaWorkDataC::StateT> before = m_workData->saveState();
            m_workData->setFace(0);
            // reloadCycle reads the cycle number from the work data, so it is set before the call.
            // The flags of the checks are still needed there and in storeCycle to tell which
            // targets are repeated.
            m_workData->setCurrentCycle(m_workData->getRedoCycle(0));
            m_workData->setCurrentPointing(1);
            m_workData->setRedoMode(true);
            const bool reloaded = reloadCycle(station);
            m_workData->setCycleCheckFailed(false);
            // The cycle's stored results go (read by the reload first): a
            // reload that could not read or a refused delete (its box
            // shown) begins no redo.
            if (!reloaded)
            {
                IntMemoryFullDlgC box;
                box.run();
            }
            if (!reloaded || !deleteStoredCycleResults(m_workData->getCurrentCycle()))
            {
                m_workData->restoreState(*before);
                // Still true: the checks' marks were committed above, and the caller must not roll
                // its state back behind them. The run only stays without a redo.
                return true;
            }
            m_cycle = m_workData->getCurrentCycle();
            changeFace(0);
        }
        return true;
    }
    m_workData->resetMeasurement();
    m_workData->setFace(1);
    SoaAllCyclesFinishedMsgBoxC box;
    box.run();
    return true;
}

// Runs one check for each target: kind 0 for directions, 1 for vertical angles, 2 for distances. A
// check names the cycle that fails, or 0. The pointings of that cycle are marked in the job, and
// the return value tells finishRun which box to show.
bool SoaMeasureDlgC::checkBetweenCycles(const FixStringT& stationId, int kind)
{
    bool any = false;
    const int c0 = getShownCycle();
    for (int i = 1; i <= m_targetCount; ++i)
    {
        const int c = kind == 0   ? m_workData->checkHzBetweenCycles(i)
                      : kind == 1 ? m_workData->checkVBetweenCycles(i)
                                  : m_workData->checkSdBetweenCycles(i);
        if (c == 0)
            continue;
        any = true;
        // Target 1 is the reference of the cycle, so its failure affects all targets. Another
        // target is marked along with target 1, as a repeated direction needs a reference measured
        // with it.
        if (i == 1)
        {
            for (int t = 1; t <= m_targetCount; ++t)
                markStoredMeasurements(stationId, t, c);
        }
        else
        {
            markStoredMeasurements(stationId, i, c);
            markStoredMeasurements(stationId, 1, c);
        }
        if (m_closureMode == 0)
            markStoredMeasurements(stationId, m_targetCount + 1, c);
    }
    (void)c0;
    // Its box is shown by the caller once the marks are in the job.
    if (any)
        m_workData->setCycleCheckFailed(true);
    return any;
}

// Writes the shown cycle in one transaction. A first measurement writes every pointing and result.
// A redo writes only the pointings measured again, but all results, because those were deleted
// when the redo of the cycle began.
bool SoaMeasureDlgC::storeCycle(const FixStringT& jobName, const FixStringT& station, bool redo)
{
    BusyStateGuardC busy;
    const int P = pointingsPerFace();
    const int last = 2 * P;
    const int c = getShownCycle();
    char id[FS_TEXT_CAPACITY] = {};
    soaMeasNarrow(station, id);
    // The cycle's pointings and results reach the job together or not at
    // all; the first that fails (its box shown) ends the store.
    char job[FS_TEXT_CAPACITY] = {};
    soaMeasNarrow(jobName, job);
    FSWriteTransactionC whole(job, {FS_CONTENT_FIXPOINT});
    bool stored = true;
    auto pointing = [&](int p) { stored = stored && soaWritePointing(jobName, m_workData->getPointing(p)); };
    auto result = [&](int t) {
        FSSoaResultForCycleC r = m_workData->getCycleResult(t);
        // Cycle, number and station are set again on the copy, so a result is stored under the
        // right keys even if measuring did not fill them.
        r.m_cycle = c;
        r.m_number2 = t;
        soaMeasCopyText(r.m_id, id);
        stored = stored && soaWriteCycleResult(jobName, r);
    };
    if (!redo)
    {
        for (int p = 1; p <= last; ++p)
            pointing(p);
        for (int t = 1; t <= P; ++t)
            result(t);
        return stored && commitJobAction(whole);
    }
    // Target 1 and, in closure mode 0, the closing pointings belong to every redo. With three
    // targets, closure and target 2 flagged, the pointings written are 1, 4, 5, 2, 7 and 8 in this
    // order.
    pointing(1);
    if (m_closureMode == 0)
    {
        pointing(P);
        pointing(P + 1);
    }
    for (int v = 1; v <= m_targetCount; ++v)
    {
        result(v);
        if (v != 1 && m_workData->getOutOfTolFlag(c, v, SoaAvgOutOfTolInfoC::FLAG_ANY))
        {
            pointing(v);
            pointing(last - v + 1);
        }
    }
    if (m_closureMode == 0)
        result(P);
    pointing(last);
    return stored && commitJobAction(whole);
}

// Looks through the station's stored pointings for one target, cycle and face. The loop does not
// stop at a match: a later record overwrites an earlier one. Without a match it returns false and
// leaves the output as it was.
bool SoaMeasureDlgC::findStoredPointing(const FixStringT& stationId, int target, int cycle, int face,
                                        FSSoaMeasC& found)
{
    char station[FS_TEXT_CAPACITY];
    if (!soaMeasNarrow(stationId, station))
        return false;
    const char* pointId = m_workData->getTarget(target).m_id2;
    bool any = false;
    for (const auto& [ref, record] : soaMeasStored<FSSoaMeasIteratorC, FSSoaMeasC>(station, soaMeasStationOf))
    {
        (void)ref;
        // The newest of them: a redo stores a pointing again.
        if (record.m_set == cycle && record.m_number2 == face && std::strcmp(record.m_id2, pointId) == 0)
        {
            found = record;
            any = true;
        }
    }
    return any;
}

// Fills the work data with the stored pointings and results of the current cycle and marks what
// the redo must measure. It returns false if any read failed. The former contents are gone by
// then, so callers keep a saved state to restore.
bool SoaMeasureDlgC::reloadCycle(const FixStringT& station)
{
    BusyStateGuardC busy;
    // A pointing that could not be read may be stored: the caller begins
    // no redo over positions it would take for unmeasured.
    const FSReadWatchC watch;
    const int c = m_workData->getCurrentCycle();
    const int n = m_targetCount;
    const int P = pointingsPerFace();
    const int last = 2 * P;
    m_workData->clearPointings();
    m_workData->clearCycleResults();
    m_workData->clearReadings();
    auto load = [&](int position, int target, int face) {
        FSSoaMeasC record;
        if (findStoredPointing(station, target, c, face, record))
            m_workData->storePointing(position, record);
        else
            m_workData->storePointing(position, FSSoaMeasC()); // unset, to be measured
    };
    if (m_closureMode != 0)
    {
        for (int i = 2; i <= n; ++i)
        {
            load(i, i, 0);
            load(2 * n - i + 1, i, 1);
        }
    }
    else
    {
        // The closing pointing is stored under the target entry n + 1. It takes the two middle
        // positions, with three targets 4 and 5, while target i stands at i and 2 * n - i + 3, so
        // target 2 at 2 and 7.
        load(n + 1, n + 1, 0);
        load(n + 2, n + 1, 1);
        for (int i = 2; i <= n; ++i)
        {
            load(i, i, 0);
            load(2 * n - i + 3, i, 1);
        }
        const FSSoaResultForCycleC closing = m_workData->findCycleResult(station, n + 1, c);
        if (closing.m_cycle == c && closing.m_number2 == n + 1)
            m_workData->storeCycleResult(n + 1, closing);
        else
            for (int group = 0; group < 3; ++group)
            {
                m_workData->markPointingForRedo(n + 1, group);
                m_workData->markPointingForRedo(n + 2, group);
            }
    }
    load(1, 1, 0);
    load(last, 1, 1);
    for (int i = 1; i <= n; ++i)
    {
        const FSSoaResultForCycleC stored = m_workData->findCycleResult(station, i, c);
        const bool found = stored.m_cycle == c && stored.m_number2 == i;
        if (found)
            m_workData->storeCycleResult(i, stored);
        const int flags[3] = {SoaAvgOutOfTolInfoC::FLAG_HZ, SoaAvgOutOfTolInfoC::FLAG_V, SoaAvgOutOfTolInfoC::FLAG_SD};
        // Marking comes after the loads, since storePointing replaces the whole record and would
        // wipe a mark. Only flagged groups are marked, so recordPointing keeps the stored values
        // of the others; a target without a stored result is repeated in all three.
        for (int group = 0; group < 3; ++group)
            if (!found || m_workData->getOutOfTolFlag(c, i, flags[group]))
            {
                m_workData->markPointingForRedo(i, group);
                m_workData->markPointingForRedo(last - i + 1, group);
            }
    }
    return !watch.failed();
}

// Marks the stored pointings of a target in one cycle, on both faces, by setting m_number3 to 1.
// Those already marked are passed over, as several checks can name the same pointing. Failure is
// reported through m_marksFailed, which finishRun reads after all checks, and not by a return
// value.
void SoaMeasureDlgC::markStoredMeasurements(const FixStringT& stationId, int target, int cycle)
{
    // After a failed one the run's writes are rolled back: no more to try.
    if (m_marksFailed)
        return;
    BusyStateGuardC busy;
    // Each pointing is deleted and written again marked: together (inside
    // the run's transaction, that one decides).
    FSWriteTransactionC whole(nullptr, {});
    char station[FS_TEXT_CAPACITY];
    FixStringT jobName;
    if (!soaMeasNarrow(stationId, station) || !soaCurrentJobName(jobName))
        return;
    const std::string pointId = m_workData->getTarget(target).m_id2;
    // A pointing that could not be read would stay unmarked: the marks fail.
    const FSReadWatchC watch;
    for (auto& [ref, record] : soaMeasStored<FSSoaMeasIteratorC, FSSoaMeasC>(station, soaMeasStationOf))
    {
        (void)ref;
        if (!watch.failed() && (record.m_set != cycle || pointId != record.m_id2 || record.m_number3 == 1))
            continue;
        // The copy is made before the delete, as the record has to be written again with its
        // values unchanged apart from the mark.
        FSSoaMeasC marked = record;
        marked.m_number3 = 1;
        if (watch.failed() || !record.deleteStored())
        {
            m_marksFailed = true;
            IntMemoryFullDlgC box;
            box.run();
            return;
        }
        // The writer shows its box when it fails.
        if (!soaWritePointing(jobName, marked))
        {
            m_marksFailed = true;
            return;
        }
    }
    // The watch is asked again after the loop, because a failed read can leave the list empty and
    // the loop body never runs.
    if (watch.failed() || !whole.commit())
    {
        m_marksFailed = true;
        IntMemoryFullDlgC box;
        box.run();
    }
}

// Deletes the results of one cycle for the current station and leaves its pointings in the job. No
// stored result for the cycle counts as success. On failure the box has already been shown, so
// callers only restore their state.
bool SoaMeasureDlgC::deleteStoredCycleResults(int cycle)
{
    BusyStateGuardC busy;
    char station[FS_TEXT_CAPACITY];
    if (!soaMeasNarrow(m_workData->getStationId(), station))
        return true;
    // The cycle's results go together (inside a caller's transaction, that
    // one decides); a failed delete says so and deletes none.
    FSWriteTransactionC whole(nullptr, {});
    // A result that could not be read may be there: then none goes.
    const FSReadWatchC watch;
    bool deleted = true;
    for (auto& [ref, record] :
         soaMeasStored<FSSoaResultForCycleIteratorC, FSSoaResultForCycleC>(station, soaMeasStationOfResult))
    {
        (void)ref;
        // The watch is tested first, so that no further record is deleted once a read has failed.
        if (watch.failed() || (record.m_cycle == cycle && !record.deleteStored()))
        {
            deleted = false;
            break;
        }
    }
    if (!deleted || watch.failed())
    {
        whole.rollback();
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    return commitJobAction(whole);
}
