/*
 * Drives the dialogs that derive results from a measured or searched point: it refreshes them,
 * checks the chainage against the ends of the alignment and records them with the point. Derived
 * classes supply computeValues, getChainage, clearResults and recordResult, and the sequences here
 * call them in a fixed order: target first, then results, then the question about a point outside,
 * then the store. m_alignmentPosition keeps the side found last, and the accepted flags remember
 * the user's answer so that the box does not return for each point. Records of one key press share
 * a transaction, so a failure in one withdraws them all.
 */
#include "app/programs/roads/road3d/CommonBaseMeasDlg.h"

#include <cmath>

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/roads/road3d/EnterValuesDlgC.h"
#include "app/programs/roads/road3d/Road3DApplC.h"
#include "app/programs/roads/road3d/Road3DDataC.h"
#include "app/programs/roads/road3d/Road3DNoDistDlgC.h"
#include "app/programs/roads/road3d/Road3DOutOfAlignDlgC.h"
#include "app/programs/roads/road3d/Road3DRecordDlgC.h"
#include "app/programs/roads/road3d/Road3DFieldSupport.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

namespace
{
// Status ids and the sub id passed to the function dialog; the first must agree with the id
// CommonBaseDlg tests, as recordPoint relies on both giving the same answer.
constexpr unsigned short R3DMEAS_DISTANCE_AVAILABLE = 160;
constexpr unsigned short R3DMEAS_REFLECTOR_HEIGHT = 87;
constexpr std::uint8_t R3DMEAS_FNC_SUB_ID = 48;

bool r3dMeasDistanceAvailable()
{
    return devGetStatusOr(R3DMEAS_DISTANCE_AVAILABLE, 0) == 1;
}
} // namespace

// m_askOutside starts at 1, so the first chainage outside the alignment brings the question.
CommonBaseMeasDlg::CommonBaseMeasDlg(std::int16_t dialogId)
    : CommonBaseDlg(dialogId), m_outsideAccepted(0), m_refreshForced(0), m_alignmentPosition(NONE),
      m_refreshCounter(0), m_previousHorizontalAngle(0.0), m_askOutside(1), m_acceptedBeforeStart(0),
      m_acceptedBeyondEnd(0)
{
    m_signText16.loadText(16);
    m_signText18.loadText(18);
    m_signText19.loadText(19);
    m_signText17.loadText(17);
}

CommonBaseMeasDlg::~CommonBaseMeasDlg() = default;

double CommonBaseMeasDlg::getChainage() const
{
    // A dialog without a chainage of its own passes computeInRange without a range check.
    return INVALID_DOUBLE;
}

int CommonBaseMeasDlg::recordResult()
{
    // Nothing to store counts as success; 0 would make the callers drop the whole record.
    return 1;
}

void CommonBaseMeasDlg::tellRecorded()
{
    Road3DRecordDlgC notice;
    notice.run();
}

bool CommonBaseMeasDlg::setReflectorHeight(double height)
{
    // Forces the next measurement event to compute again, even if the instrument has not turned.
    // The flag is set whether or not the device takes the height.
    m_refreshForced = 1;
    return devSetSysValue(R3DMEAS_REFLECTOR_HEIGHT, height, false) == 0;
}

void CommonBaseMeasDlg::setTarget(double easting, double northing, double height)
{
    m_targetEasting = easting;
    m_targetNorthing = northing;
    m_targetHeight = height;
}

void CommonBaseMeasDlg::takeReflectorHeight(double& height, CommandC*& command)
{
    replaceWithNop(command);
    // A height the instrument refused becomes invalid, so the dialog does not go on with one that
    // is not in force.
    if (!setReflectorHeight(height))
        height = INVALID_DOUBLE;
}

void CommonBaseMeasDlg::resumeCheck(SelectionListAdgC& lineList, CommandC* lineCommand, double& reflectorHeight,
                                    std::uint8_t& firstActivation)
{
    // Only the first activation sets up the list and the id. A return from a search or another
    // dialog must keep the line chosen and the id entered.
    if (firstActivation != 0)
    {
        Road3DDataC* data = getData();
        if (data != nullptr)
            road3dfield::fillLineList(lineList, data->getAlignment(), lineCommand);
        takeNextFreePointId();
        reflectorHeight = road3dfield::readReflectorHeight();
        computeValues();
        firstActivation = 0;
    }
    // Outside the block above, because search results arrive on later activations.
    if (m_searchRunning != 0)
        takeSearchedPoint();
}

void CommonBaseMeasDlg::resumeStake(double& reflectorHeight, FixStringT& chainageText)
{
    reflectorHeight = road3dfield::readReflectorHeight();
    if (m_searchRunning != 0)
    {
        m_searchRunning = 0;
        // In contrast to takeSearchedPoint, the point found is neither copied to the measured
        // point nor checked against the alignment's range.
        takeFoundPoint(m_pointId, m_targetNorthing, m_targetEasting, &m_targetHeight);
    }
    formatCurrentChainage(chainageText);
    computeValues();
}

void CommonBaseMeasDlg::runCheckKey(int key, CommandC*& command)
{
    // The key is an offset from the dialog's first softkey, so each dialog must lay out its keys
    // in the order of these constants. An unknown offset only uses up the command.
    switch (key)
    {
    case CHECK_MEASURE_RECORD:
        measureAndRecord(command);
        break;
    case CHECK_DISTANCE:
        measureDistance(command);
        break;
    case CHECK_RECORD:
        recordPoint(command);
        break;
    case CHECK_BACK:
        onEscape(command);
        break;
    case CHECK_SEARCH:
        searchPoint(command);
        break;
    case CHECK_SEARCH_ALL:
        searchAllPoints(command);
        break;
    case CHECK_EDM:
        openEdmSettings(command);
        break;
    case CHECK_SEARCH_MODE1:
        searchPointMode1(command);
        break;
    default:
        replaceWithNop(command);
        break;
    }
}

void CommonBaseMeasDlg::runCheckCommand(CommandC*& command, const EventHandlerC* reflectorField,
                                        const EventHandlerC* lineList, const SoftkeysAdgC& softkeys,
                                        std::int16_t firstKey, double& reflectorHeight)
{
    // The command must not be null here. Its target tells which adget sent it, and each path
    // leaves a new command in its place or passes it to the key's action.
    const EventHandlerC* target = command->getTarget();
    if (target == reflectorField)
    {
        resetRefreshCounter();
        takeReflectorHeight(reflectorHeight, command);
        return;
    }
    if (target == lineList)
    {
        replaceWithNop(command);
        // Another line changes the results but not the target, so computing again is enough.
        computeValues();
        return;
    }
    if (target != &softkeys)
    {
        replaceWithNop(command);
        return;
    }
    // The softkey row is the target for all its keys, so the key itself has to be asked for. With
    // a first key of 12596, a pressed 12598 gives 2.
    runCheckKey(softkeys.getPressedSoftkey() - firstKey, command);
}

void CommonBaseMeasDlg::computeInRange()
{
    // Has to come before getChainage, which returns what this computed. With an invalid chainage
    // no range is checked and the results stay as computed.
    computeValues();
    const double chainage = getChainage();
    if (isValidDouble(chainage) && !checkChainageRange(chainage))
        clearResults();
}

void CommonBaseMeasDlg::takeSearchedPoint()
{
    BusyStateGuardC busy;
    // Reset before the result is fetched, so the next activation does not take the same search
    // again.
    m_searchRunning = 0;
    takeFoundPoint(m_pointId, m_targetNorthing, m_targetEasting, &m_targetHeight);
    Road3DDataC* data = getData();
    if (data != nullptr)
    {
        // The point found takes the place of the measured one, so recordPoint can store a result
        // for it without a distance. After a failed search the coordinates passed on are
        // INVALID_DOUBLE.
        RoadPoint3DC& measured = data->getMeasuredPoint();
        measured.setName(m_pointId);
        measured.setX(m_targetEasting);
        measured.setY(m_targetNorthing);
        measured.setHeight(m_targetHeight);
    }
    computeInRange();
}

void CommonBaseMeasDlg::formatCurrentChainage(FixStringT& text) const
{
    Road3DDataC* data = getData();
    if (data == nullptr)
        return;
    const double chainage = data->getAlignment().currentChainage();
    // Without a valid chainage the text keeps what it held.
    if (isValidDouble(chainage))
        formatDistanceInDisplayUnit(chainage, text);
}

bool CommonBaseMeasDlg::checkChainageRange(double chainage)
{
    Road3DDataC* data = getData();
    // Without data the position found last still decides.
    if (data == nullptr)
        return confirmOutside();
    PathC& path = data->getAlignment().horizontalPath();
    const double start = path.getStartChainage();
    const double length = path.totalLength();
    // The ends belong to the alignment, widened by the tolerance. With a start of 1000 and a
    // length of 500, 1500 is INSIDE, and BEYOND_END begins only past 1500 plus the tolerance.
    if (chainage < start - RANGE_TOLERANCE)
        m_alignmentPosition = BEFORE_START;
    else if (chainage > start + length + RANGE_TOLERANCE)
        m_alignmentPosition = BEYOND_END;
    else
        m_alignmentPosition = INSIDE;
    return confirmOutside();
}

bool CommonBaseMeasDlg::confirmOutside()
{
    const int position = m_alignmentPosition;
    // NONE and INSIDE pass without touching the answers kept, so a walk back into the alignment
    // and out again on the accepted side brings no new question.
    if (position != BEFORE_START && position != BEYOND_END)
        return true;
    if (m_askOutside == 0)
    {
        // Accepted on this side before: no second question.
        if (position == BEFORE_START ? m_acceptedBeforeStart != 0 : m_acceptedBeyondEnd != 0)
            return true;
        m_askOutside = 1;
    }
    // Only one side is remembered. After a yes before the start, a point beyond the end asks
    // again, and a yes there makes the start ask again too.
    m_acceptedBeforeStart = position == BEFORE_START ? 1 : 0;
    m_acceptedBeyondEnd = position == BEYOND_END ? 1 : 0;
    int answer = 0;
    {
        Road3DOutOfAlignDlgC box;
        answer = box.run();
    }
    // Any other answer is a refusal. It sets m_askOutside back to 1, so the side noted above is
    // not taken as accepted.
    if (answer == 1)
    {
        m_askOutside = 0;
        m_outsideAccepted = 1;
        return true;
    }
    m_askOutside = 1;
    m_outsideAccepted = 0;
    return false;
}

void CommonBaseMeasDlg::measureDistance(CommandC*& command)
{
    CommonBaseDlg::measureDistance(command);
    computeValues();
    // The answer is kept for onMeasurementEvent, which clears or shows the refreshed results by it
    // without asking.
    m_outsideAccepted = confirmOutside() ? 1 : 0;
    if (m_outsideAccepted == 0)
        clearResults();
}

void CommonBaseMeasDlg::recordPoint(CommandC*& command)
{
    Road3DDataC* data = getData();
    // The records of this key press (the measurement, the staked point,
    // the result) reach the job together or not at all.
    FSWriteTransactionC whole = beginJobAction(recordsFixedPoint());
    if (r3dMeasDistanceAvailable())
    {
        // The base method can return before it stores anything, for instance on the compensator
        // check, and would then leave a failure from an earlier key press standing.
        m_recordFailed = false;
        CommonBaseDlg::recordPoint(command);
        // The mark is 1 only if this key press recorded a point, since the base method resets it
        // first.
        const bool withResult = data != nullptr && data->getPointMeasured() == 1;
        // The order counts: the result is stored only after the measurement, and the commit comes
        // last, once both have succeeded.
        const bool stored = !m_recordFailed && (!withResult || recordResult() != 0) && commitJobAction(whole);
        // The rollback gives the measurement's id back and keeps its
        // distance for the next try.
        if (!stored)
        {
            whole.rollback();
            return;
        }
        // The commit cleared the distance (tracking off).
        readMeasuredValues();
        if (withResult)
        {
            afterRecorded();
            tellRecorded();
        }
        return;
    }
    replaceWithNop(command);
    // INVALID_DOUBLE is above every valid coordinate, so the comparison means that both are set.
    // The height is not needed.
    if (m_targetNorthing < INVALID_DOUBLE && m_targetEasting < INVALID_DOUBLE)
    {
        // A point taken from the job or measured before: its result again,
        // under the current id.
        {
            BusyStateGuardC busy;
            // The name has to be set before recordResult, so that the result belongs to the id now
            // shown.
            if (data != nullptr)
                data->getMeasuredPoint().setName(m_pointId);
            computeValues();
        }
        // The beep and the notice say recorded: only once the result is in
        // the job.
        if (recordResult() == 0 || !commitJobAction(whole))
            return;
        afterRecorded();
        devBeepLong();
        tellRecorded();
        // No measurement was recorded on this path, so the id has to be moved on here. After a
        // failed store it stays as it was for another try.
        incrementPointIdString(m_pointId, false);
        checkDoublePointId(m_pointId, 0, true, false);
        // The measured point follows the new id; another press stores the same target again under
        // it.
        if (data != nullptr)
            data->getMeasuredPoint().setName(m_pointId);
        return;
    }
    // Neither a distance nor a target: nothing is stored and the measured mark is reset.
    devBeepAlarm();
    Road3DNoDistDlgC box;
    box.run();
    if (data != nullptr)
        data->setPointMeasured(0);
}

void CommonBaseMeasDlg::measureAndRecord(CommandC*& command)
{
    replaceWithNop(command);
    if (runDistanceMeasurement(Road3DDataC::PROGRAM_CODE) == 1)
    {
        readMeasuredValues();
        computeValues();
        // Asked before the transaction begins, so a refusal leaves nothing to undo.
        m_outsideAccepted = confirmOutside() ? 1 : 0;
        if (m_outsideAccepted != 0)
        {
            // The centre, the measurement and the result of this key press
            // reach the job together or not at all.
            FSWriteTransactionC whole = beginJobAction(recordsFixedPoint());
            // The rollback gives the measurement's id back.
            if (beforeRecord() == 0 || !recordMeasuredPoint() || recordResult() == 0 || !commitJobAction(whole))
                whole.rollback();
            else
            {
                // Reached only when the preparation, the measurement, the result and the commit
                // have all succeeded; each step runs only if the one before it did.
                afterRecorded();
                tellRecorded();
            }
        }
        else
            clearResults();
    }
    else if (Road3DDataC* data = getData())
        data->setPointMeasured(0);
    // After a commit with tracking off the distance is gone, so the distance members become
    // invalid while the target stays.
    readMeasuredValues();
}

void CommonBaseMeasDlg::onEscape(CommandC*& command)
{
    // The softkey path arrives with its own command still set, so it is dropped here, where the
    // base version would return without leaving the dialog.
    delete command;
    command = nullptr;
    if (m_application == nullptr)
    {
        command = new NopCmdC();
        return;
    }
    auto* values = new EnterValuesDlgC();
    // The new dialog needs the program link before it runs, as its data is reached through it.
    values->setApplication(m_application);
    auto* replace = new DlgCmdC();
    replace->setOperation(values, DLG_OP_REPLACE);
    replace->setExecutor(m_application);
    command = replace;
}

void CommonBaseMeasDlg::onMeasurementEvent(EventC*, CommandC*& command)
{
    readMeasuredValues();
    answerNop(command);
    const double angle = m_horizontalAngle;
    ++m_refreshCounter;
    // Values are read on every event but results computed only after a clear turn, after more than
    // REFRESH_EVENTS events or when forced, which keeps frequent events cheap.
    if (std::fabs(m_previousHorizontalAngle - angle) > REFRESH_ANGLE || m_refreshCounter > REFRESH_EVENTS ||
        m_refreshForced != 0)
    {
        computeValues();
        m_refreshForced = 0;
        // Events come without a user action, so results outside are cleared here without a
        // question.
        if ((m_alignmentPosition == BEFORE_START || m_alignmentPosition == BEYOND_END) && m_outsideAccepted == 0)
            clearResults();
        m_refreshCounter = 0;
    }
    // Updated on every event, so the comparison covers only two neighbouring ones. A slow turn
    // never exceeds the limit that way and is caught by the counter.
    m_previousHorizontalAngle = angle;
}

void CommonBaseMeasDlg::onKey(EventC* event, CommandC*& command)
{
    // Goes first so that ESC reaches this class's onEscape; the command it sets ends the handling
    // below.
    CommonBaseDlg::onKey(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(key->getKeyCode(), command);
        break;
    case KEY_TRIGGER_2:
        measureDistance(command);
        break;
    case KEY_TRIGGER_1:
        measureAndRecord(command);
        break;
    case KEY_TRIGGER:
        recordPoint(command);
        break;
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC();
        // Opened on top of this dialog, which stays and resumes afterwards, whereas onEscape
        // replaces it.
        open->setOperation(new FncDlgC(Road3DDataC::PROGRAM_CODE, Road3DDataC::PROGRAM_CODE, R3DMEAS_FNC_SUB_ID),
                           DLG_OP_OPEN);
        command = open;
        break;
    }
    default:
        break;
    }
}
