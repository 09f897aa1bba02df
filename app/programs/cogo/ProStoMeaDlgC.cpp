/*
 * Guides the user to the foot point of the last projection and records the staked position. Input,
 * measurements and recording all lead to refresh, which projects the measured position onto the
 * same base line, subtracts it from the target and rebuilds the words and the graph from the
 * members. m_measured says that a distance taken in this dialog may be used, m_recorded that the
 * point is in the job. record relies on both and writes the measurement and the stake record as
 * one job action.
 */
#include "app/programs/cogo/ProStoMeaDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/cogo/ProApplC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/DirectionWords.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSProjectionStoResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short PROSTO_DISTANCE_CURRENT = 160;
constexpr unsigned short PROSTO_TRACKING = 167;
constexpr unsigned short PROSTO_REFLECTOR = 87;
constexpr unsigned short PROSTO_JOB_TEXT = 913;
// Direction words: from the threshold up, and below.
constexpr TEXT_ID PROSTO_WORD_MORE = 16;
constexpr TEXT_ID PROSTO_WORD_LESS = 17;
constexpr TEXT_ID PROSTO_WORD_LEFT = 18;
constexpr TEXT_ID PROSTO_WORD_RIGHT = 19;

double proStoRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

bool proStoValid(double value)
{
    return value < INVALID_DOUBLE;
}

// One invalid operand makes the difference invalid; subtracted as a plain number, the marker could
// pass for a real distance.
double proStoDiff(double a, double b)
{
    return proStoValid(a) && proStoValid(b) ? a - b : INVALID_DOUBLE;
}

// The stake record of the projection under the staked id: reflector
// height, along, offset and height to go. False when the store failed.
bool proStoStore(const FixStringT& pointId, const double (&values)[4])
{
    FSProjectionStoResultC record;
    char text[POINT_ID_BUFFER_SIZE] = {};
    // A failed conversion gives an empty id, not a partly filled one; the job name below is
    // treated alike.
    if (!pointId.toNarrow(text, sizeof text))
        text[0] = '\0';
    record.setPointId(text);
    record.setStakeValue1(values[0]);
    record.setStakeValue2(values[1]);
    record.setStakeValue3(values[2]);
    record.setStakeValue4(values[3]);
    TimeStampT stamp;
    makeCurrentTimeStamp(stamp);
    record.setTimeStamp(stamp);
    record.setAppId(ProDataC::PROGRAM_CODE);
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(PROSTO_JOB_TEXT, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
    if (record.store())
        return true;
    // The user is told here, and false makes record roll back the measurement that belongs to this
    // stake record.
    IntMemoryFullDlgC box;
    box.run();
    return false;
}
} // namespace

ProStoMeaDlgC::ProStoMeaDlgC() : ProStoMeaDlgC(nullptr)
{
    // The constructor delegated to does no more than keep the data pointer, so setting it
    // afterwards is early enough.
    if (ProApplC* application = ProApplC::current())
        m_data = &application->getData();
}

// m_noHeight starts set and m_measured clear, so no distance to go appears before a measurement in
// this dialog, even if an older distance is still current.
ProStoMeaDlgC::ProStoMeaDlgC(ProDataC* data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0), m_reflectorHeight(INVALID_DOUBLE),
      m_stationE(INVALID_DOUBLE), m_stationN(INVALID_DOUBLE), m_stationH(INVALID_DOUBLE), m_targetE(INVALID_DOUBLE),
      m_targetN(INVALID_DOUBLE), m_targetH(INVALID_DOUBLE), m_measuredE(INVALID_DOUBLE),
      m_measuredN(INVALID_DOUBLE), m_measuredH(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_alongToGo(INVALID_DOUBLE), m_offsetToGo(INVALID_DOUBLE), m_heightToGo(INVALID_DOUBLE), m_noHeight(1),
      m_measured(0), m_recorded(0)
{
    m_idField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_toGoFields[0] = new DistanceAdgC(HEIGHT_TO_GO, &m_heightToGo, nullptr, 0, INVALID_DOUBLE);
    m_toGoFields[1] = new DistanceAdgC(ALONG_TO_GO, &m_alongToGo, nullptr, 0, INVALID_DOUBLE);
    m_toGoFields[2] = new DistanceAdgC(OFFSET_TO_GO, &m_offsetToGo, nullptr, 0, INVALID_DOUBLE);
    m_wordFields[0] = new StringAdgC(HEIGHT_WORD, &m_heightWord, nullptr);
    m_wordFields[1] = new StringAdgC(ALONG_WORD, &m_alongWord, nullptr);
    m_wordFields[2] = new StringAdgC(OFFSET_WORD, &m_offsetWord, nullptr);
    m_graph = new StakeoutGraphAdgC(GRAPH);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The softkey ids from KEY_MEASURE to KEY_IDLE_2 must be consecutive for this loop.
    for (std::int16_t key = KEY_MEASURE; key <= KEY_IDLE_2; ++key)
        m_softkeys->addSoftkey(key, &m_command);
    // The graph is bound to the members themselves, so refresh only has to fill them and call
    // computeGraph.
    StakeoutGraphDataT& graph = m_graph->getData();
    graph.bindTriple1(&m_stationE, &m_stationN, &m_stationH);
    graph.bindTriple2(&m_targetE, &m_targetN, &m_targetH);
    graph.bindTriple3(&m_measuredE, &m_measuredN, &m_measuredH);
    graph.bindSingle1(&m_hz);
    graph.bindSingle3(&m_v);
    // The station is read once here; refresh does not touch it.
    m_stationE = proStoRead(84);
    m_stationN = proStoRead(85);
    m_stationH = proStoRead(86);
}

ProStoMeaDlgC::~ProStoMeaDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The bindings point into this dialog, so they are released before the graph is deleted.
    m_graph->getData().unbind();
    delete m_softkeys;
    delete m_graph;
    for (StringAdgC* field : m_wordFields)
        delete field;
    for (DistanceAdgC* field : m_toGoFields)
        delete field;
    delete m_reflectorField;
    delete m_idField;
}

bool ProStoMeaDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_idField->isUsable() && m_reflectorField->isUsable() &&
                  m_graph->isUsable() && m_softkeys->isUsable() && getKind() == KIND;
    for (int i = 0; i < 3 && usable; ++i)
        usable = m_toGoFields[i]->isUsable() && m_wordFields[i]->isUsable();
    return usable;
}

void ProStoMeaDlgC::activate()
{
    setNextFreePointId(m_pointId, 0, false);
    m_reflectorHeight = proStoRead(PROSTO_REFLECTOR);
    // Without tracking, a recorded point is finished and its distance must not serve the next one.
    // In tracking, distances keep coming and the flag stays.
    if (devGetStatusOr(PROSTO_TRACKING, 0) == 0 && m_recorded != 0)
        m_measured = 0;
    refresh();
    devMeasAngle();
}

void ProStoMeaDlgC::deactivate()
{
    // Keeps the id shown last, typed or counted on, as the id text when the dialog is left.
    setPointIdText(m_pointId, 0);
    UserDialogAdgC::deactivate();
}

void ProStoMeaDlgC::refresh()
{
    m_hz = proStoRead(21);
    m_v = proStoRead(22);
    ProjectionResultT target = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                                INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    if (m_data != nullptr)
        m_data->getProjectionResult(target);
    m_targetE = target.footEast;
    m_targetN = target.footNorth;
    m_targetH = target.lineHeight;
    // All derived values start invalid, so that fields, words and graph go blank when the block
    // below is skipped, instead of showing an earlier position.
    m_measuredE = m_measuredN = m_measuredH = INVALID_DOUBLE;
    m_alongToGo = m_offsetToGo = m_heightToGo = INVALID_DOUBLE;
    // The status alone is not enough: a distance measured before this dialog can still be current,
    // and m_measured keeps it out.
    if (m_data != nullptr && m_measured != 0 && devGetStatusOr(PROSTO_DISTANCE_CURRENT, 0) == 1)
    {
        m_measuredE = proStoRead(81);
        m_measuredN = proStoRead(82);
        m_measuredH = proStoRead(83);
        ProjectionResultT at;
        m_data->projectCoordinatesOnBaseLine(m_measuredN, m_measuredE, m_measuredH, at);
        // The target lies on the line: the offset to go is the measured
        // offset back.
        m_offsetToGo = proStoValid(target.offset) && proStoValid(at.offset) ? -at.offset : INVALID_DOUBLE;
        // With the target at 12.500 along the line and the measured point at 10.200, 2.300 is left
        // to go; at 13.000 it is -0.500, back along the line.
        m_alongToGo = proStoDiff(target.along, at.along);
        m_heightToGo = proStoDiff(target.heightDiff, at.heightDiff);
    }
    if (m_noHeight != 0)
        m_heightToGo = INVALID_DOUBLE;
    directionWord(m_alongToGo, PROSTO_WORD_MORE, PROSTO_WORD_LESS, NO_WORD, false, m_alongWord);
    // Right is positive: a point measured 0.300 right of the line has -0.300 to go and gets the
    // word for left.
    directionWord(m_offsetToGo, PROSTO_WORD_RIGHT, PROSTO_WORD_LEFT, NO_WORD, false, m_offsetWord);
    directionWord(m_heightToGo, PROSTO_WORD_MORE, PROSTO_WORD_LESS, NO_WORD, false, m_heightWord);
    // Comes last because the graph is computed from the bound members filled above.
    m_graph->computeGraph();
}

bool ProStoMeaDlgC::record()
{
    if (checkCompensatorInRange(true) == 0)
        return false;
    if (m_measured == 0)
    {
        ErrNoDistanceDlgC box;
        box.run();
        return false;
    }
    // Recording may move m_pointId on. The stake record has to carry the id the point was measured
    // under, for example 100 when the field already shows 101.
    const FixStringT staked = m_pointId;
    // The measurement and its stake record reach the job together or not
    // at all; the id stays when they do not.
    FSWriteTransactionC whole = beginJobAction();
    const bool measurementStored =
        recordMeasurement(ProDataC::PROGRAM_CODE, 0, false, m_pointId, nullptr, m_measured != 0, true);
    // An id that has moved on is taken as the sign that the point was recorded.
    if (m_pointId.differs(staked))
        m_recorded = 1;
    checkDoublePointId(m_pointId, 0, true, false);
    // The values to go must belong to the distance just recorded, so they are computed again
    // before they are copied. This needs m_measured still set, which is why it is cleared only
    // further down.
    refresh();
    const double values[4] = {m_reflectorHeight, m_alongToGo, m_offsetToGo, m_heightToGo};
    // The order counts: the stake record is tried only after the measurement was stored, and the
    // commit only after both. On a failure m_measured stays set, so the same distance can be
    // recorded again.
    if (!measurementStored || !proStoStore(staked, values) || !commitJobAction(whole))
    {
        // The rollback gives the id back.
        whole.rollback();
        m_recorded = 0;
    }
    // After a successful record without tracking, the next one needs a new distance and is
    // otherwise refused at the top.
    if (devGetStatusOr(PROSTO_TRACKING, 0) == 0 && m_recorded != 0)
        m_measured = 0;
    // True means that the compensator and distance checks were passed; a failed store shows in
    // m_recorded being 0.
    return true;
}

void ProStoMeaDlgC::measure(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    // From the first measurement on, the height to go may be shown.
    m_noHeight = 0;
    // A failed measurement also clears the flag, so refresh blanks the values to go and record
    // refuses.
    m_measured = runDistanceMeasurement(0) == 1 ? 1 : 0;
    refresh();
    refresh();
}

void ProStoMeaDlgC::measureAndRecord(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
    m_noHeight = 0;
    if (runDistanceMeasurement(0) == 1)
        m_measured = 1;
    // Called whatever the measurement brought: if m_measured is still 0, record itself reports the
    // missing distance.
    record();
    refresh();
    refresh();
}

void ProStoMeaDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        refresh();
        if (edmTracking())
            refresh();
        // The answer to a measurement goes up as it is.
        if (command == nullptr)
            command = new NopCmdC();
        // Leaves without measuringFinish, which the other cases go through.
        return;
    case MEASURING_TRIGGER_2:
        measure(command);
        break;
    case MEASURING_TRIGGER_1:
        measureAndRecord(command);
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void ProStoMeaDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_idField)
    {
        command = new NopCmdC();
        checkDoublePointId(m_pointId, 0, true, true);
        return;
    }
    if (from == m_reflectorField)
    {
        command = new NopCmdC();
        // The new height goes to the system value before refresh, because refresh reads its
        // measured values from the system and does not look at m_reflectorHeight.
        devSetSysValue(PROSTO_REFLECTOR, m_reflectorHeight, false);
        refresh();
        return;
    }
    if (from != m_softkeys)
        return;
    // This dialog has a single id, so its keys are compared by full id and not by offset.
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_MEASURE:
        measure(command);
        break;
    case KEY_RECORD:
        record();
        command = new NopCmdC();
        break;
    case KEY_MEASURE_RECORD:
        measureAndRecord(command);
        break;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        // Without a settings service there is nothing to start, and the null leaves the answer to
        // startOrNotAvailable.
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(ProDataC::PROGRAM_CODE, 0)
                                                          : nullptr,
                                      KEY_EDM);
        break;
    }
    default:
        break;
    }
}
