/*
 * Trigger events and softkeys lead to measure(), recordStakePoint() or both, and refresh()
 * recomputes what the bound fields, words and graph show. Three flags carry the state between
 * these calls: m_noDistance until a measurement is started for the target, m_distanceMeasured
 * while a distance may be used, and m_idAdvanced once recording has moved the point id on. The
 * measured point reaches the display through the shared geometry state, so reduction has to come
 * before the differences are read. Subclasses join in through virtual calls for the wanted values
 * and the target record.
 */
#include "app/programs/reference/RLiStoBaseDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RLiMsgBoxes.h"
#include "app/programs/reference/RefDlgSupport.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/DirectionWords.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSRefLineResultC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short RLISTO_DISTANCE_VALID = 160;
constexpr unsigned short RLISTO_TRACKING = 167;
constexpr unsigned short RLISTO_TO_SERIAL = 76;
constexpr unsigned short RLISTO_REFLECTOR = 87;
constexpr std::uint8_t RLISTO_PROGRAM_CODE = 115;
constexpr TEXT_ID RLISTO_FORWARD = 16;
constexpr TEXT_ID RLISTO_BACK = 17;
constexpr TEXT_ID RLISTO_LEFT = 18;
constexpr TEXT_ID RLISTO_RIGHT = 19;
const char* const RLISTO_NO_WORD = "--";

bool rlistoHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// Wanted minus measured; without a term, no value.
double rlistoToGo(double wanted, double measured)
{
    // Wanted 12.500 and measured 12.200 leave 0.300; a measured 12.700 leaves -0.200. Testing both
    // terms first keeps INVALID_DOUBLE out of the subtraction, where it would give a huge number
    // that looks like a result.
    return rlistoHas(wanted) && rlistoHas(measured) ? wanted - measured : INVALID_DOUBLE;
}
} // namespace

RLiStoBaseDlgC::RLiStoBaseDlgC(const RLiStoIdsT& ids)
    : UserDialogAdgC(ids.dialog), m_data(RLIDataC::getInstance()), m_userCommand(CMD_KIND_USER, 0),
      m_command(&m_userCommand),
      m_station{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_target{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      m_measured{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_noDistance(1), m_distanceMeasured(0),
      m_idAdvanced(0), m_ids(ids), m_reflector(INVALID_DOUBLE), m_alongToGo(INVALID_DOUBLE),
      m_offsetToGo(INVALID_DOUBLE), m_heightToGo(INVALID_DOUBLE), m_angle(INVALID_DOUBLE),
      m_distanceDiff(INVALID_DOUBLE), m_horizontalDistance(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_wordFields{}
{
    // Only the id field, the reflector field and the softkeys get the command, and so reach
    // onUserCommand(). The fields given nullptr show values that refresh() computes.
    m_idField = new PointNoAdgC(ids.pointId, &m_pointId, m_command);
    m_reflectorField = new DistanceAdgC(ids.reflector, &m_reflector, m_command, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(ids.heightToGo, &m_heightToGo, nullptr, 0, INVALID_DOUBLE);
    m_angleField = new AngleDifferenceAdgC(ids.angle, &m_angle, nullptr, 0);
    m_distanceField = new DistanceAdgC(ids.distance, &m_distanceDiff, nullptr, 0, INVALID_DOUBLE);
    m_alongField = new DistanceAdgC(ids.alongToGo, &m_alongToGo, nullptr, 0, INVALID_DOUBLE);
    m_offsetField = new DistanceAdgC(ids.offsetToGo, &m_offsetToGo, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(ids.bar);
    for (std::int16_t key : ids.order)
        if (key != 0)
            m_softkeys->addSoftkey(key, m_command);
    // A word with id 0 keeps the null pointer from the initialiser, which the destructor may
    // delete without effect. Its text in m_words is still made.
    for (int i = 0; i < WORD_COUNT; ++i)
        if (ids.words[i] != 0)
            m_wordFields[i] = new StringAdgC(ids.words[i], &m_words[i], nullptr);
    m_graph = new StakeoutGraphAdgC(ids.graph);
    // The graph is given the addresses of these members, so refresh() only has to fill them before
    // computeGraph(). They must outlive the binding, which the destructor undoes before it deletes
    // the graph.
    StakeoutGraphDataT& graph = m_graph->getData();
    graph.bindTriple1(&m_station[0], &m_station[1], &m_station[2]);
    graph.bindTriple2(&m_target[0], &m_target[1], &m_target[2]);
    graph.bindTriple3(&m_measured[0], &m_measured[1], &m_measured[2]);
    graph.bindSingle1(&m_hz);
    graph.bindSingle3(&m_v);
    // The station as it is now.
    if (m_data != nullptr)
        m_data->station.clear();
}

RLiStoBaseDlgC::~RLiStoBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    m_graph->getData().unbind();
    delete m_graph;
    for (StringAdgC* field : m_wordFields)
        delete field;
    delete m_softkeys;
    delete m_offsetField;
    delete m_alongField;
    delete m_distanceField;
    delete m_angleField;
    delete m_heightField;
    delete m_reflectorField;
    delete m_idField;
}

bool RLiStoBaseDlgC::isUsable() const
{
    // Without a data object the dialog is not usable; refresh() and recordStakePoint() then return
    // at once.
    return UserDialogAdgC::isUsable() && m_data != nullptr && m_idField->isUsable() && m_reflectorField->isUsable() &&
           m_heightField->isUsable() && m_angleField->isUsable() && m_distanceField->isUsable() &&
           m_softkeys->isUsable() && m_graph->isUsable();
}

double RLiStoBaseDlgC::readValue(unsigned short id) const
{
    return refCurrentValue(id);
}

void RLiStoBaseDlgC::fillCommon(FSFieldbookItemC& record) const
{
    refFillRecordHead(record, *m_data);
}

// This does not redraw: the caller sets the new target and runs refresh(), which shows the way
// from the station while m_noDistance is 1.
void RLiStoBaseDlgC::targetChanged()
{
    clearLineOffsets();
    clearLineHeightDiff();
    m_noDistance = 1;
}

void RLiStoBaseDlgC::refresh()
{
    if (m_data == nullptr)
        return;
    m_hz = readValue(21);
    m_v = readValue(22);
    m_target[0] = getStakeEasting();
    m_target[1] = getStakeNorthing();
    m_target[2] = getStakeHeight();
    // The device's status alone is not enough: a distance counts only if this dialog measured it
    // and has not used it up since.
    const bool available = devGetStatusOr(RLISTO_DISTANCE_VALID, 0) == 1 && m_distanceMeasured != 0;
    if (available)
    {
        m_horizontalDistance = readValue(32);
        m_measured[0] = readValue(81);
        m_measured[1] = readValue(82);
        m_measured[2] = readValue(83);
        // This must run before the three differences, whose getters read what it leaves in the
        // geometry state. A wanted along of 10.000 and a measured one of 9.400 then leave 0.600 to
        // go.
        reduceMeasured(m_measured[0], m_measured[1], m_measured[2]);
        m_alongToGo = rlistoToGo(wantedAlong(), getLineAlong());
        m_offsetToGo = rlistoToGo(wantedOffset(), getLineOffset());
        m_heightToGo = rlistoToGo(wantedHeightDiff(), getLineHeightDiff());
    }
    else
    {
        m_horizontalDistance = INVALID_DOUBLE;
        m_measured[0] = m_measured[1] = m_measured[2] = INVALID_DOUBLE;
        m_alongToGo = m_offsetToGo = m_heightToGo = INVALID_DOUBLE;
    }
    stakeDifferences(m_angle, m_distanceDiff, m_horizontalDistance, m_hz, available);
    if (m_noDistance != 0)
    {
        // Until a distance of this target: the way from the station.
        stakeDistanceAndHeight(m_v, m_distanceDiff, m_heightToGo);
        // The call above is handed m_heightToGo too; it is cleared again so that no height to go
        // shows before a distance to this target.
        m_heightToGo = INVALID_DOUBLE;
    }
    // The turn without an angle shows "--" like the others.
    makeWords(m_words);
    m_graph->computeGraph();
}

// m_noDistance falls before the outcome is known, so a failed measurement also ends the display of
// the way from the station. m_distanceMeasured is then 0, and refresh() empties the along, offset
// and height to go.
void RLiStoBaseDlgC::measure()
{
    m_noDistance = 0;
    const std::uint8_t code = m_data != nullptr ? m_data->getAppId() : RLISTO_PROGRAM_CODE;
    m_distanceMeasured = runDistanceMeasurement(code) == 1 ? 1 : 0;
    refresh();
}

void RLiStoBaseDlgC::measureAndRecord()
{
    m_noDistance = 0;
    const std::uint8_t code = m_data != nullptr ? m_data->getAppId() : RLISTO_PROGRAM_CODE;
    // A failed distance keeps the flag of an earlier one.
    if (runDistanceMeasurement(code) == 1)
        m_distanceMeasured = 1;
    // Recording is tried even if the distance failed. If there was no earlier one either,
    // m_distanceMeasured is still 0 and the call refuses.
    recordStakePoint();
    refresh();
}

void RLiStoBaseDlgC::reduceMeasured(double easting, double northing, double height)
{
    lineOffsetsOfPoint(m_data->points[0], easting, northing);
    lineHeightOfPoint(m_data->points[0], m_data->points[1], height);
}

void RLiStoBaseDlgC::makeWords(FixStringT (&words)[WORD_COUNT]) const
{
    directionWord(m_angle, RLISTO_RIGHT, RLISTO_LEFT, RLISTO_NO_WORD, false, words[WORD_TURN]);
    directionWord(m_distanceDiff, RLISTO_FORWARD, RLISTO_BACK, RLISTO_NO_WORD, false, words[WORD_DISTANCE]);
    directionWord(m_alongToGo, RLISTO_FORWARD, RLISTO_BACK, RLISTO_NO_WORD, false, words[WORD_ALONG]);
    directionWord(m_offsetToGo, RLISTO_RIGHT, RLISTO_LEFT, RLISTO_NO_WORD, false, words[WORD_OFFSET]);
    directionWord(m_heightToGo, RLISTO_FORWARD, RLISTO_BACK, RLISTO_NO_WORD, false, words[WORD_HEIGHT]);
}

// The values stored are those of the last refresh(), so a caller has to refresh before it.
bool RLiStoBaseDlgC::storeResult(const char* pointId)
{
    FSRefLineResultC result;
    fillCommon(result);
    result.setPointId(pointId);
    result.setResult1(m_reflector);
    result.setResult2(m_alongToGo);
    result.setResult3(m_offsetToGo);
    result.setResult4(m_heightToGo);
    result.setResult5(m_angle);
    result.setResult6(m_distanceDiff);
    return result.store();
}

// Checks come first, then the target record, the measurement and the result record inside one
// transaction. The return value is 1 only after the commit; each refusal gives 0.
int RLiStoBaseDlgC::recordStakePoint()
{
    if (m_data == nullptr)
        return 0;
    if (checkCompensatorInRange(true) == 0)
        return 0;
    if (m_distanceMeasured == 0)
    {
        ErrNoDistanceDlgC box;
        box.run();
        return 0;
    }
    char narrowId[18] = {};
    {
        // The cut is made on a copy, so m_pointId stays whole. The buffer of 18 holds 16
        // characters and the terminator; an id that cannot be narrowed is recorded as empty.
        FixStringT shortId(m_pointId);
        shortId.substring(0, 16);
        if (!shortId.toNarrow(narrowId, sizeof narrowId))
            narrowId[0] = '\0';
    }
    // Each record of the point is stored, or the first that is not says so
    // and none of them stays.
    FSWriteTransactionC whole = beginJobAction();
    if (!storeTarget(narrowId))
    {
        IntMemoryFullDlgC box;
        box.run();
        return 0;
    }
    // recordMeasurement() gets m_pointId itself and may move it on: if "P7" was recorded and the
    // field now holds "P8", the id has advanced. narrowId was taken earlier, so the target and
    // result records both carry "P7".
    const FixStringT recorded(m_pointId);
    recordMeasurement(m_data->getAppId(), m_data->getAppSubId(), false, m_pointId, nullptr, m_distanceMeasured != 0,
                      true);
    const bool advanced = m_pointId.differs(recorded);
    // Not advanced and not sent: the measurement was not recorded, and its
    // own box has said why.
    if (!advanced && devGetStatusOr(RLISTO_TO_SERIAL, 0) == 0)
        return 0;
    if (advanced)
        m_idAdvanced = 1;
    checkDoublePointId(m_pointId, 0, true, false);
    // The result record takes its values from this refresh, which needs m_distanceMeasured still
    // set. Clearing the flag before this point would store the along, offset and height to go as
    // INVALID_DOUBLE.
    refresh();
    if (!storeResult(narrowId) || !whole.commit())
    {
        // The rollback gives the id back.
        whole.rollback();
        m_idAdvanced = 0;
        IntMemoryFullDlgC box;
        box.run();
        return 0;
    }
    {
        RLiMsgStoreResDlgC box;
        box.run();
    }
    // Outside tracking a distance serves one recorded point, so the next needs a new measurement;
    // while tracking, the flag stays. The refresh below then empties the differences or keeps
    // them.
    if (devGetStatusOr(RLISTO_TRACKING, 0) == 0 && m_idAdvanced != 0)
        m_distanceMeasured = 0;
    refresh();
    return 1;
}

void RLiStoBaseDlgC::activate()
{
    setNextFreePointId(m_pointId, 0, false);
    m_reflector = readValue(RLISTO_REFLECTOR);
    // m_idAdvanced is still set from the last recorded point, so coming back to this dialog starts
    // without the old distance. This has to precede the refresh.
    if (isPointStakeOut() && devGetStatusOr(RLISTO_TRACKING, 0) == 0 && m_idAdvanced != 0)
        m_distanceMeasured = 0;
    refresh();
    devMeasAngle();
    UserDialogAdgC::activate();
    afterActivation();
}

void RLiStoBaseDlgC::deactivate()
{
    // The next dialog goes on from this id.
    setPointIdText(m_pointId, 0);
    UserDialogAdgC::deactivate();
}

void RLiStoBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        refresh();
        break;
    case MEASURING_TRIGGER_2:
        measure();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        // The command stays empty: the program may move on.
        measureAndRecord();
        break;
    case MEASURING_KEY:
    case MEASURING_NONE:
        // Answered by the field or not, the step keys move the stake-out.
        if (code == KEY_LEFT || code == KEY_RIGHT)
            onStepKey(code, command);
        break;
    default:
        break;
    }
    // Every case gets here with the command it left, so a new case must break and not return.
    measuringFinish(*this, what, command);
}

void RLiStoBaseDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onUserCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

// A command left in place goes on to the program; one that is finished here is deleted and
// replaced by a NopCmdC. Field edits are sorted out first, then the lists, and only then is the
// pressed softkey looked at.
void RLiStoBaseDlgC::onUserCommand(CommandC*& command)
{
    EventHandlerC* from = command->getTarget();
    const RefCommitT commit = refCommitIdOrReflector(from, m_idField, m_pointId, m_reflectorField, m_reflector);
    // A new reflector height calls for fresh readings, while a new id changes none of the
    // differences shown.
    if (commit == REF_COMMIT_REFLECTOR)
        refresh();
    if (commit != REF_COMMIT_NONE)
    {
        refReplaceWithNop(command);
        return;
    }
    if (from != m_softkeys)
    {
        // The lists' commands (left and right ran onStepKey) end here.
        delete command;
        command = new NopCmdC();
        return;
    }
    // Unused places in m_ids.keys hold 0, so the test for the program's two softkeys rules out 0
    // first; otherwise no softkey at all would match an empty place and be passed on.
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    // The stake-out by along and offset moves the program on after its
    // record softkeys; the others stay.
    const bool passes = isPointStakeOut();
    if (pressed == m_ids.keys[0])
    {
        // This call reports no outcome, so a dialog that passes its softkeys on does so here even
        // when nothing was recorded.
        measureAndRecord();
        if (passes)
            return;
    }
    else if (pressed == m_ids.keys[1])
        measure();
    else if (pressed == m_ids.keys[2])
    {
        // Recording stands first in the condition, so it runs in every dialog; passes only decides
        // whether a success moves the program on.
        if (recordStakePoint() != 0 && passes)
            return;
    }
    else if (pressed == m_ids.keys[3])
    {
        // The call is handed the command to deal with, so the return must skip the deletion below.
        refStartEdmSettings(m_data, command);
        return;
    }
    else if (pressed != 0 && (pressed == m_ids.keys[4] || pressed == m_ids.keys[5]))
        // The program's.
        return;
    delete command;
    command = new NopCmdC();
}
