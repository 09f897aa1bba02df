/*
 * Takes the operator from the start menu to a station computed from a measured base line. The
 * start and end points are measured in turn, and coordinates may be given for either; with both
 * given, the measured and given lengths are compared before the station is computed, otherwise it
 * is computed at once. The dialogs share one ConstructionDataT, which holds the ids, coordinates,
 * given flags and the next step, and they move on by setting a step and answering with a command.
 * Each filterCommand replaces a user command with a no-op first, which the chosen action may
 * replace.
 */
#include "app/programs/reference/construction/CnsBaseLineDlgC.h"

#include <cstring>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr TEXT_ID CNSDLG_TEXT_JOB_USABLE = 44;
constexpr TEXT_ID CNSDLG_TEXT_JOB_NOT_USABLE = 45;
// The first step after the station was computed or taken over.
constexpr std::int32_t CNSDLG_STEP_AFTER_STATION = CNS_STEP_LAYOUT;

// The command that starts the sub-application the work state asks for; the
// application turns it into the start of that application.
CommandC* cnsRequestSubApplication(ConstructionDataT& data, std::int32_t request)
{
    // The command itself carries just 0, so the request number in the work state says which
    // application is wanted. A caller must delete its old command first.
    data.subApplicationRequest = request;
    return new ApplCmdC(0);
}
} // namespace

// Drops both base-line points and their given flags and goes back to measuring the start point. A
// caller that wants the ids kept must set keepIds before this, since the measuring dialog reads it
// when it is constructed.
void cnsRestartSite(ConstructionDataT& data, DialogAdgC* dialog, CommandC*& command)
{
    setConstructionStep(data, CNS_STEP_MEASURE_START);
    clearBaseLinePoints(data);
    data.startGiven = 0;
    data.endGiven = 0;
    cnsAnswerStep(dialog, command);
}

namespace
{
// The station computed and the layout next; without one the box offers to
// measure the base line again (keeping the ids typed when asked to).
void cnsStationOrMeasureAgain(ConstructionDataT& data, DialogAdgC* dialog, CommandC*& command, bool keepIds)
{
    if (computeConstructionStation(data) != 0)
    {
        cnsToStep(data, dialog, command, CNS_STEP_LAYOUT);
        return;
    }
    CnsNoStationCalcPossibleMsgBoxC box;
    // Any other answer ends here without changing the step or the command.
    if (box.run() != 1)
        return;
    // With keepIds false, a flag set earlier stays set.
    if (keepIds)
        data.keepIds = 1;
    cnsRestartSite(data, dialog, command);
}
} // namespace

// ---- the start menu ----------------------------------------------------------

CnsStartDlgC::CnsStartDlgC(ConstructionDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0),
      m_infoField(new StringAdgC(INFO_LINE, &m_info, nullptr)),
      m_menu(4, ITEM_JOB, SOFTKEY_BAR, KEY_JOB, &m_command)
{
}

CnsStartDlgC::~CnsStartDlgC()
{
    hide();
    delete m_infoField;
}

bool CnsStartDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_infoField->isUsable() && m_menu.softkeys->isUsable();
    for (int i = 0; i < m_menu.count; ++i)
        usable = usable && m_menu.lines[i]->isUsable();
    return usable && getKind() == 3;
}

void CnsStartDlgC::activate()
{
    // Loaded at each activation, because the job may have changed since the last one.
    m_info.loadText(cnsIsJobUsable() ? CNSDLG_TEXT_JOB_USABLE : CNSDLG_TEXT_JOB_NOT_USABLE);
    UserDialogAdgC::activate();
}

void CnsStartDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Looked up first, because the target is read from the command deleted next.
    const int chosen = m_menu.chosen(command->getTarget());
    delete command;
    command = new NopCmdC();
    // Index 0 stands for KEY_JOB, 1 for the id after it, so the key ids must be consecutive; a
    // negative index means no choice and leaves the no-op.
    if (chosen >= 0)
        choose(static_cast<std::int16_t>(KEY_JOB + chosen), command);
}

void CnsStartDlgC::choose(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_JOB:
        delete command;
        command = cnsRequestSubApplication(*m_data, 1);
        return;
    case KEY_EDM:
        delete command;
        command = cnsRequestSubApplication(*m_data, 2);
        return;
    case KEY_NEW_SITE:
        // Tested before anything is changed, so a refusal leaves the stored station and base line
        // untouched.
        if (checkCompensatorInRange(true) != 1)
            return;
        // The station has to be saved before the next call clears it.
        saveInstrumentStation(*m_data);
        clearInstrumentStation(*m_data);
        saveInstrumentHeight(*m_data);
        clearBaseLinePoints(*m_data);
        cnsToStep(*m_data, this, command, CNS_STEP_MEASURE_START);
        return;
    case KEY_CONTINUE:
        continueSite(command);
        return;
    default:
        return;
    }
}

void CnsStartDlgC::continueSite(CommandC*& command)
{
    // Goes on with the stored base line and skips both measuring dialogs; without one the menu
    // stays.
    if (loadBaseLine(*m_data) == 0)
    {
        CnsNoSiteMeasuredDlgC box;
        box.run();
        return;
    }
    if (checkCompensatorInRange(true) != 1)
        return;
    // The instrument is taken to stand and be oriented in the system of the
    // stored base line: the station read when the work state was reset.
    m_data->orientationCorrection = 0.0;
    transformStationToLineSystem(*m_data);
    // Recorded only for an instrument set up in the line system.
    setUpAndRecordConstructionStation(*m_data);
    keepUnshiftedBaseLine(*m_data);
    cnsToStep(*m_data, this, command, CNSDLG_STEP_AFTER_STATION);
}

// ---- the measured base-line points -------------------------------------------

CnsMeasPntDlgC::CnsMeasPntDlgC(std::int16_t dialogId, ConstructionDataT* data, bool end)
    : CnsMeasuringDlgC(dialogId), m_data(data), m_end(end ? 1 : 0), m_measured(0), m_command(CMD_KIND_USER, 0)
{
    // These references name members of the work data, so the addresses given to the fields below
    // stay valid after the constructor returns.
    double& distance = end ? m_data->endDistance : m_data->startDistance;
    double& heightDiff = end ? m_data->endHeightDiff : m_data->startHeightDiff;
    // Old results are cleared, so the fields start empty.
    distance = INVALID_DOUBLE;
    heightDiff = INVALID_DOUBLE;
    // A point given with its coordinates keeps the id it was given with.
    const bool given = (end ? m_data->endGiven : m_data->startGiven) != 0;
    // With keepIds set, as after a repeat from the plausibility check, the id of the last round is
    // kept too.
    if (m_data->keepIds == 0 && !given)
        setNextFreePointId(pointId(), 0, false);
    m_idField = new PointNoAdgC(key(POINT_ID), &pointId(), &m_command);
    m_reflectorField = new DistanceAdgC(key(REFLECTOR_HEIGHT), &m_data->reflectorHeight, &m_command, 0, 0.0);
    m_distanceField = new DistanceAdgC(key(DISTANCE), &distance, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(key(HEIGHT_DIFFERENCE), &heightDiff, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(key(SOFTKEY_BAR));
    // Relies on consecutive offsets from KEY_EDM to KEY_COORDINATES.
    for (std::int16_t k = KEY_EDM; k <= KEY_COORDINATES; ++k)
        m_softkeys->addSoftkey(key(k), &m_command);
}

CnsMeasPntDlgC::~CnsMeasPntDlgC()
{
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_distanceField;
    delete m_reflectorField;
    delete m_idField;
}

std::int16_t CnsMeasPntDlgC::key(std::int16_t offset) const
{
    // The same offsets serve the start and the end dialog: with a dialog id of 1000, offset 3
    // gives 1003.
    return static_cast<std::int16_t>(getId() + offset);
}

FixStringT& CnsMeasPntDlgC::pointId() const
{
    // Const, yet writable through the reference, as the id lives in the work data and not in the
    // dialog.
    return m_end != 0 ? m_data->endId : m_data->startId;
}

bool CnsMeasPntDlgC::isUsable() const
{
    return CnsMeasuringDlgC::isUsable() && m_idField->isUsable() && m_reflectorField->isUsable() &&
           m_distanceField->isUsable() && m_heightField->isUsable() && m_softkeys->isUsable() && getKind() == 3;
}

void CnsMeasPntDlgC::takeMeasurement()
{
    if (m_end != 0)
        takeEndMeasurement(*m_data);
    else
        takeStartMeasurement(*m_data);
}

void CnsMeasPntDlgC::activate()
{
    // The reflector height has to be current before the measurement is taken over again, and both
    // come before the base class activates the dialog.
    readReflectorHeight(*m_data);
    refreshAfterMeasurement();
    CnsMeasuringDlgC::activate();
}

void CnsMeasPntDlgC::refreshAfterMeasurement()
{
    if (m_measured != 0)
        takeMeasurement();
}

void CnsMeasPntDlgC::measure()
{
    // Any result but 1 clears the flag; no new values are then taken and recording is refused
    // until a measurement succeeds.
    m_measured = runDistanceMeasurement(ConstructionDataT::PROGRAM_CODE) == 1 ? 1 : 0;
    refreshAfterMeasurement();
}

void CnsMeasPntDlgC::measureAndRecord(CommandC*& command)
{
    // An unusable id stops here, before the distance is measured.
    if (!cnsCheckIdOrWarn(pointId()))
        return;
    measure();
    // Moves on only if the point was both measured and recorded.
    if (m_measured != 0 && record())
        afterRecord(command);
}

bool CnsMeasPntDlgC::record()
{
    if (!cnsCheckIdOrWarn(pointId()))
        return false;
    // The job's running point id moves past the recorded one; the id of the
    // base-line point itself stays.
    FixStringT copy;
    copy.assign(pointId());
    cnsRecordMeasurement(copy);
    checkDoublePointId(copy, 0, true, false);
    return true;
}

void CnsMeasPntDlgC::afterRecord(CommandC*& command)
{
    // The start point leads to the end point; after the end point both are known and the line can
    // be tested.
    if (m_end == 0)
        toStep(*m_data, command, CNS_STEP_MEASURE_END);
    else
        checkBaseLineAndCompute(command);
}

void CnsMeasPntDlgC::checkBaseLineAndCompute(CommandC*& command)
{
    // The dialog stays open after the message, so the end point can be measured again.
    if (!isMeasuredBaseLineLongEnough(*m_data))
    {
        CnsBaseLineTooShortDlgC box;
        box.run();
        return;
    }
    // A given length exists only with coordinates for both points; with fewer there is nothing to
    // compare and the station is computed directly.
    if (areBothBasePointsGiven(*m_data))
    {
        toStep(*m_data, command, CNS_STEP_PLAUSIBILITY);
        return;
    }
    cnsStationOrMeasureAgain(*m_data, this, command, false);
}

void CnsMeasPntDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from == m_idField)
    {
        checkDoublePointId(pointId(), 0, true, true);
        return;
    }
    if (from == m_reflectorField)
    {
        cnsStoreReflectorHeight(*m_data);
        takeMeasurement();
        return;
    }
    if (from != m_softkeys)
        return;
    // Taking the dialog id off turns the softkey id back into the offset used by key(): 1012 in
    // dialog 1000 gives 12.
    const std::int16_t pressed = static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
    switch (pressed)
    {
    case KEY_EDM:
        delete command;
        command = cnsRequestSubApplication(*m_data, 2);
        return;
    case KEY_MEASURE_RECORD:
        measureAndRecord(command);
        return;
    case KEY_MEASURE:
        measure();
        return;
    case KEY_RECORD:
        // Recording needs a distance, and here the operator is told so.
        if (m_measured == 0)
        {
            ErrNoDistanceDlgC box;
            box.run();
            return;
        }
        if (record())
            afterRecord(command);
        return;
    case KEY_COORDINATES:
        // Opens the entry dialog for the same point, which returns here once accepted.
        toStep(*m_data, command, m_end != 0 ? CNS_STEP_ENTER_END : CNS_STEP_ENTER_START);
        return;
    default:
        return;
    }
}

// ---- the given coordinates ---------------------------------------------------

CnsEnterPntEnhC::CnsEnterPntEnhC(std::int16_t dialogId, ConstructionDataT* data, bool end)
    : UserDialogAdgC(dialogId), m_data(data), m_end(end ? 1 : 0), m_searchPending(0), m_command(CMD_KIND_USER, 0)
{
    const auto id = [dialogId](std::int16_t offset) { return static_cast<std::int16_t>(dialogId + offset); };
    m_idField = new PointNoAdgC(id(POINT_ID), &pointId(), &m_command);
    // The fields work directly on the coordinates in the work data, so accept() has nothing to
    // copy.
    m_eastingField = new CoordinateAdgC(id(EASTING), &easting(), nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(id(NORTHING), &northing(), nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(id(HEIGHT), &height(), nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    for (std::int16_t k = KEY_SEARCH; k <= KEY_OK; ++k)
        m_softkeys->addSoftkey(id(k), &m_command);
}

CnsEnterPntEnhC::~CnsEnterPntEnhC()
{
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_idField;
}

FixStringT& CnsEnterPntEnhC::pointId() const
{
    return m_end != 0 ? m_data->endId : m_data->startId;
}

double& CnsEnterPntEnhC::easting() const
{
    return m_end != 0 ? m_data->endE : m_data->startE;
}

double& CnsEnterPntEnhC::northing() const
{
    return m_end != 0 ? m_data->endN : m_data->startN;
}

double& CnsEnterPntEnhC::height() const
{
    return m_end != 0 ? m_data->endH : m_data->startH;
}

bool CnsEnterPntEnhC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_eastingField->isUsable() &&
           m_northingField->isUsable() && m_heightField->isUsable() && m_softkeys->isUsable() && getKind() == 3;
}

void CnsEnterPntEnhC::activate()
{
    if (m_searchPending != 0)
    {
        // Cleared first, so the result is taken over once and later activations leave the
        // coordinates alone.
        m_searchPending = 0;
        takeSearchResult();
    }
    UserDialogAdgC::activate();
}

void CnsEnterPntEnhC::takeSearchResult()
{
    cnsTakeFoundPoint(*m_data, pointId(), easting(), northing(), height());
    // Height is not tested: a point with position alone will do.
    if (isValidDouble(easting()) && isValidDouble(northing()))
        return;
    ErrPtDataInvDlgC box;
    box.run();
}

void CnsEnterPntEnhC::accept(CommandC*& command)
{
    // Easting, northing and a usable id are required; the message leaves the dialog open.
    if (!isValidDouble(easting()) || !isValidDouble(northing()) || !checkPointIdUsable(pointId(), false))
    {
        ErrPtnCrdDlgC box;
        box.run();
        return;
    }
    // checkDoublePointId may change the id it gets, so it works on a copy and the base-line point
    // keeps its id.
    FixStringT copy;
    copy.assign(pointId());
    checkDoublePointId(copy, 0, true, false);
    // The flag makes the measuring dialog keep this id, and once both are set the length
    // comparison follows the measurement.
    if (m_end != 0)
        m_data->endGiven = 1;
    else
        m_data->startGiven = 1;
    // Given coordinates do not replace the measurement: control returns to the measuring dialog of
    // the same point.
    cnsToStep(*m_data, this, command, m_end != 0 ? CNS_STEP_MEASURE_END : CNS_STEP_MEASURE_START);
}

void CnsEnterPntEnhC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from == m_idField)
    {
        checkDoublePointId(pointId(), 0, true, true);
        return;
    }
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey() - getId())
    {
    case KEY_SEARCH:
        // The result arrives later, so the flag tells the next activate() to fetch it.
        cnsStartPointSearch(*m_data, command, pointId());
        m_searchPending = 1;
        return;
    case KEY_LIST:
        cnsStartPointList(*m_data, command);
        m_searchPending = 1;
        return;
    case KEY_OK:
        accept(command);
        return;
    default:
        return;
    }
}

// ---- the plausibility check --------------------------------------------------

CnsPlausibilityCheckDlgC::CnsPlausibilityCheckDlgC(ConstructionDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_command(CMD_KIND_USER, 0)
{
    // The three values are filled by activate(), not here.
    m_givenField = new DistanceAdgC(GIVEN_LENGTH, &m_data->givenBaseLength, nullptr, 0, INVALID_DOUBLE);
    m_measuredField = new DistanceAdgC(MEASURED_LENGTH, &m_data->measuredBaseLength, nullptr, 0, INVALID_DOUBLE);
    m_differenceField = new DistanceAdgC(DIFFERENCE, &m_data->lengthDifference, nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    m_softkeys->addSoftkey(KEY_AGAIN, &m_command);
    m_softkeys->addSoftkey(KEY_ACCEPT, &m_command);
}

CnsPlausibilityCheckDlgC::~CnsPlausibilityCheckDlgC()
{
    hide();
    delete m_softkeys;
    delete m_differenceField;
    delete m_measuredField;
    delete m_givenField;
}

bool CnsPlausibilityCheckDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_givenField->isUsable() && m_measuredField->isUsable() &&
           m_differenceField->isUsable() && m_softkeys->isUsable() && getKind() == 3;
}

void CnsPlausibilityCheckDlgC::activate()
{
    // No threshold: the operator judges the difference.
    computeGivenBaseLength(*m_data);
    computeMeasuredBaseLine(*m_data);
    // Last, since the difference needs both lengths.
    computeBaseLengthDifference(*m_data);
    UserDialogAdgC::activate();
}

void CnsPlausibilityCheckDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_AGAIN:
        // Has to be set before the restart, so the measuring dialogs keep the ids already typed.
        m_data->keepIds = 1;
        cnsRestartSite(*m_data, this, command);
        return;
    case KEY_ACCEPT:
        // Passing true keeps the ids as KEY_AGAIN does, should the station not be computable and
        // the operator measure again.
        cnsStationOrMeasureAgain(*m_data, this, command, true);
        return;
    default:
        return;
    }
}
