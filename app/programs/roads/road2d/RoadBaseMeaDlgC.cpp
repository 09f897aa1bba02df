/*
 * Shared behaviour of the road program's measuring dialogs: it shows live and measured values,
 * measures, records to the job and moves on to the next step. Keys arrive through handleEvent and
 * onKey, field edits and softkeys through filterCommand and onCommand, and both lead to the same
 * measuring and recording methods. The fields are bound by pointer to this dialog's members or to
 * the program's Road2DDataT, so the refresh methods only write variables. The point being taken in
 * that record decides what a key does. Each path works on one command, which answerNop fills when
 * nothing else has and replaceBy exchanges for a change of dialog.
 */
#include "app/programs/roads/road2d/RoadBaseMeaDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/roads/road2d/ChainageEnterDlgC.h"
#include "app/programs/roads/road2d/CheckDistDlgC.h"
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/RoadMer1DlgC.h"
#include "app/programs/roads/road2d/RoadMer2DlgC.h"
#include "app/programs/roads/road2d/RoadRangeDlgC.h"
#include "app/programs/roads/road2d/RoaCoordViewDlgC.h"
#include "app/programs/roads/road2d/RoadSelDlgC.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/UnitTexts.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short ROADMEA_DISTANCE_CURRENT = 160;
constexpr unsigned short ROADMEA_TRACKING = 167;
constexpr unsigned short ROADMEA_REFLECTOR = 87;
constexpr unsigned short ROADMEA_PPM = 522;
constexpr unsigned short ROADMEA_CONSTANT = 58;
constexpr unsigned short ROADMEA_PROJECTION_PPM = 524;
// The EDM settings' name in the "not available" box.
constexpr TEXT_ID ROADMEA_EDM_NAME = 15633;

// Failure comes back as INVALID_DOUBLE, so callers can assign the result to a shown field without
// a test.
double roadMeaRead(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueOrInvalid(id, relation, display, value) == 0)
        return INVALID_DOUBLE;
    return value;
}

bool roadMeaDistanceCurrent()
{
    return devGetStatusOr(ROADMEA_DISTANCE_CURRENT, 0) == 1;
}

bool roadMeaTracking()
{
    return devGetStatusOr(ROADMEA_TRACKING, 0) != 0;
}
} // namespace

// Fields given m_command report back through onCommand; those given null only show a value. The
// application must not be null, because its record is bound here, and that record has to outlive
// the dialog.
RoadBaseMeaDlgC::RoadBaseMeaDlgC(std::int16_t dialogId, std::int16_t baseId, RoadApplC* application)
    : UserDialogAdgC(dialogId), m_application(application), m_command(CMD_KIND_USER, 0),
      m_reflectorHeight(INVALID_DOUBLE), m_verticalAngle(INVALID_DOUBLE), m_horizontalAngle(INVALID_DOUBLE),
      m_horizontalDistance(INVALID_DOUBLE), m_lastHorizontalDistance(INVALID_DOUBLE),
      m_slopeDistance(INVALID_DOUBLE), m_lastSlopeDistance(INVALID_DOUBLE), m_liveSlopeDistance(INVALID_DOUBLE),
      m_heightDifference(INVALID_DOUBLE), m_lastHeightDifference(INVALID_DOUBLE),
      m_liveHeightDifference(INVALID_DOUBLE), m_liveEast(INVALID_DOUBLE), m_liveNorth(INVALID_DOUBLE),
      m_liveHeight(INVALID_DOUBLE), m_targetEast(INVALID_DOUBLE), m_targetNorth(INVALID_DOUBLE),
      m_targetHeight(INVALID_DOUBLE), m_baseId(baseId), m_lookup(nullptr)
{
    // The fields edit the program's record itself.
    Road2DDataT& bound = application->getData();
    for (int i = 0; i < 3; ++i)
        m_idFields[i] = new PointNoAdgC(id(START_ID + i), &bound.pointIds[i], &m_command);
    m_reflectorField = new DistanceAdgC(id(REFLECTOR_HEIGHT), &m_reflectorHeight, &m_command, 0, INVALID_DOUBLE);
    m_angleFields[0] = new AngleAdgC(id(HZ), &m_horizontalAngle, nullptr, 21);
    m_angleFields[1] = new AngleAdgC(id(V), &m_verticalAngle, nullptr, 22);
    // The order follows the field ids counted up from HORIZONTAL_DISTANCE. Changing one without
    // the other would show a value in the wrong field.
    double* distances[8] = {&m_horizontalDistance,   &m_lastHorizontalDistance, &m_slopeDistance,
                            &m_lastSlopeDistance,    &m_liveSlopeDistance,      &m_liveHeightDifference,
                            &m_heightDifference,     &m_lastHeightDifference};
    for (int i = 0; i < 8; ++i)
        m_distanceFields[i] = new DistanceAdgC(id(HORIZONTAL_DISTANCE + i), distances[i], nullptr, 0, INVALID_DOUBLE);
    const std::int16_t coordinateIds[6] = {id(LIVE_EAST),   id(LIVE_NORTH),   id(LIVE_HEIGHT),
                                           id(TARGET_EAST), id(TARGET_NORTH), id(TARGET_HEIGHT)};
    double* coordinates[6] = {&m_liveEast, &m_liveNorth, &m_liveHeight, &m_targetEast, &m_targetNorth, &m_targetHeight};
    for (int i = 0; i < 6; ++i)
        m_coordinateFields[i] = new CoordinateAdgC(coordinateIds[i], coordinates[i], nullptr, 0, INVALID_DOUBLE);
    // These fields look straight into the program's record, so what is computed there needs no
    // copying into the dialog. Their order follows the ids from CHAINAGE on.
    double* located[4] = {&bound.locatedChainage, &bound.locatedOffset, &bound.locatedDistance, &bound.locatedHeight};
    for (int i = 0; i < 4; ++i)
        m_locatedFields[i] = new DistanceAdgC(id(CHAINAGE + i), located[i], nullptr, 0, INVALID_DOUBLE);
    FixStringT* texts[4] = {&m_ppmText, &m_prismText, &m_constantText, &m_projectionText};
    for (int i = 0; i < 4; ++i)
        m_textFields[i] = new StringAdgC(id(PPM_TEXT + i), texts[i], nullptr);
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    // This is the order in which the softkeys are added. onCommand goes by their ids, so
    // reordering them does not change what they do.
    const int order[9] = {KEY_MEASURE_RECORD, KEY_DISTANCE,     KEY_RECORD, KEY_SEARCH_ALL,  KEY_SEARCH,
                          KEY_SEARCH_ENTRY,   KEY_EDM,          KEY_CHAINAGE, KEY_COORDINATES};
    for (int key : order)
        m_softkeys->addSoftkey(id(key), &m_command);

    // A new measuring dialog starts without the last distance, unless it
    // opens over the function-key menu's return or tracking runs.
    DialogAdgC* top = m_application != nullptr ? m_application->getTopDialog() : nullptr;
    if (top != nullptr && top->getId() != RoadApplC::FNC_DIALOG)
    {
        if (!roadMeaTracking())
            clearDistanceMeasurement();
        m_lastHorizontalDistance = INVALID_DOUBLE;
    }
    clearLocatedResults();
}

RoadBaseMeaDlgC::~RoadBaseMeaDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (StringAdgC* field : m_textFields)
        delete field;
    for (DistanceAdgC* field : m_locatedFields)
        delete field;
    for (CoordinateAdgC* field : m_coordinateFields)
        delete field;
    for (DistanceAdgC* field : m_distanceFields)
        delete field;
    for (AngleAdgC* field : m_angleFields)
        delete field;
    delete m_reflectorField;
    for (PointNoAdgC* field : m_idFields)
        delete field;
}

// Null without an application; callers test for it before touching the record.
Road2DDataT* RoadBaseMeaDlgC::data() const
{
    return m_application != nullptr ? &m_application->getData() : nullptr;
}

bool RoadBaseMeaDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_reflectorField->isUsable() && m_softkeys->isUsable();
    for (const PointNoAdgC* field : m_idFields)
        usable = usable && field->isUsable();
    for (const AngleAdgC* field : m_angleFields)
        usable = usable && field->isUsable();
    for (const DistanceAdgC* field : m_distanceFields)
        usable = usable && field->isUsable();
    for (const CoordinateAdgC* field : m_coordinateFields)
        usable = usable && field->isUsable();
    for (const DistanceAdgC* field : m_locatedFields)
        usable = usable && field->isUsable();
    for (const StringAdgC* field : m_textFields)
        usable = usable && field->isUsable();
    return usable && getKind() == KIND;
}

// Fills the fields, notes which dialog is on top and starts an angle measurement before the base
// class activates the dialog.
void RoadBaseMeaDlgC::activate()
{
    m_reflectorHeight = roadMeaRead(ROADMEA_REFLECTOR, VALUE_CURRENT);
    refreshAllValues();
    if (m_application != nullptr)
    {
        if (DialogAdgC* top = m_application->getTopDialog())
            m_application->rememberTopDialog(top->getId());
        m_lookup = &m_application->getLookup();
    }
    devMeasAngle();
    UserDialogAdgC::activate();
}

// The angles are read each time, but the live distance, height difference and coordinates only
// while the distance is current. Otherwise they are emptied, so an old distance does not stand
// beside a new direction.
void RoadBaseMeaDlgC::refreshAngleValues()
{
    m_verticalAngle = roadMeaRead(22, VALUE_CURRENT);
    m_horizontalAngle = roadMeaRead(21, VALUE_CURRENT);
    const bool current = roadMeaDistanceCurrent();
    m_liveSlopeDistance = current ? roadMeaRead(31, VALUE_CURRENT) : INVALID_DOUBLE;
    m_liveHeightDifference = current ? roadMeaRead(33, VALUE_CURRENT) : INVALID_DOUBLE;
    m_liveEast = current ? roadMeaRead(81, VALUE_CURRENT) : INVALID_DOUBLE;
    m_liveNorth = current ? roadMeaRead(82, VALUE_CURRENT) : INVALID_DOUBLE;
    m_liveHeight = current ? roadMeaRead(83, VALUE_CURRENT) : INVALID_DOUBLE;
}

// Status 1 fills the measured and the last values alike from the last measurement. Any other
// status empties the measured ones; the last ones then stay as they are unless ask is true, in
// which case status 0 empties them and other statuses read them again.
void RoadBaseMeaDlgC::refreshMeasuredValues(bool ask)
{
    const short distance = devGetStatusOr(ROADMEA_DISTANCE_CURRENT, 0);
    if (distance == 1)
    {
        m_slopeDistance = m_lastSlopeDistance = roadMeaRead(31, VALUE_LAST_MEASUREMENT);
        m_horizontalDistance = m_lastHorizontalDistance = roadMeaRead(32, VALUE_LAST_MEASUREMENT);
        m_heightDifference = m_lastHeightDifference = roadMeaRead(33, VALUE_LAST_MEASUREMENT);
        m_targetEast = roadMeaRead(81, VALUE_LAST_MEASUREMENT);
        m_targetNorth = roadMeaRead(82, VALUE_LAST_MEASUREMENT);
        m_targetHeight = roadMeaRead(83, VALUE_LAST_MEASUREMENT);
        Road2DDataT* d = data();
        // While a located point is being taken, a current measurement is also turned into chainage
        // and offset here. checkRange and the located fields rely on that.
        if (d != nullptr && d->getPointBeingTaken() == ROAD2D_POINT_LOCATED)
        {
            d->readTargetPoint(ROAD2D_POINT_LOCATED);
            computeRoad2DPoint(*d);
        }
        return;
    }
    m_horizontalDistance = m_slopeDistance = m_heightDifference = INVALID_DOUBLE;
    m_targetEast = m_targetNorth = m_targetHeight = INVALID_DOUBLE;
    if (!ask)
        return;
    if (distance == 0)
    {
        m_lastSlopeDistance = m_lastHorizontalDistance = m_lastHeightDifference = INVALID_DOUBLE;
        return;
    }
    m_lastSlopeDistance = roadMeaRead(31, VALUE_LAST_MEASUREMENT);
    m_lastHorizontalDistance = roadMeaRead(32, VALUE_LAST_MEASUREMENT);
    m_lastHeightDifference = roadMeaRead(33, VALUE_LAST_MEASUREMENT);
}

void RoadBaseMeaDlgC::refreshAllValues()
{
    m_reflectorHeight = roadMeaRead(ROADMEA_REFLECTOR, VALUE_CURRENT);
    m_verticalAngle = roadMeaRead(22, VALUE_CURRENT);
    m_horizontalAngle = roadMeaRead(21, VALUE_CURRENT);
    formatWholeNumber(devGetSysValueOr(ROADMEA_PPM, INVALID_DOUBLE), m_ppmText);
    getPrismTypeText(m_prismText, -1);
    formatThousandths(devGetSysValueOr(ROADMEA_CONSTANT, INVALID_DOUBLE), m_constantText);
    formatWholeNumber(devGetSysValueOr(ROADMEA_PROJECTION_PPM, INVALID_DOUBLE), m_projectionText);
    refreshAngleValues();
    // True brings the last distances up to date as well; the measuring paths pass false to leave
    // them standing.
    refreshMeasuredValues(true);
}

// Answers only when no command is set yet, so it can end a path without undoing a dialog change
// made earlier in it.
void RoadBaseMeaDlgC::answerNop(CommandC*& command)
{
    if (command == nullptr)
        command = new NopCmdC();
}

// Drops the pending command, an earlier no-operation included, and puts the change of dialog in
// its place. With no next dialog the command stays as it was.
void RoadBaseMeaDlgC::replaceBy(DialogAdgC* next, CommandC*& command)
{
    if (next == nullptr)
        return;
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(next, DLG_OP_REPLACE);
    command = replace;
}

void RoadBaseMeaDlgC::clearLocatedResults()
{
    if (Road2DDataT* d = data())
        d->locatedChainage = d->locatedOffset = d->locatedDistance = d->locatedHeight = INVALID_DOUBLE;
}

// The outcome is not tested here: the refresh reads the distance status and shows or empties the
// values accordingly.
void RoadBaseMeaDlgC::measureDistance(CommandC*& command)
{
    runDistanceMeasurement(Road2DDataT::PROGRAM_CODE);
    refreshAngleValues();
    refreshMeasuredValues(false);
    answerNop(command);
}

// Comes after a measurement has been computed into the record. applyOutOfRange is called only for
// a located point outside the element, and its answer decides whether the range dialog replaces
// this one.
void RoadBaseMeaDlgC::checkRange(CommandC*& command)
{
    Road2DDataT* d = data();
    if (d != nullptr && d->getPointBeingTaken() == ROAD2D_POINT_LOCATED && d->isLocatedOutOfRange() &&
        d->applyOutOfRange())
    {
        replaceBy(new RoadRangeDlgC(m_application), command);
        return;
    }
    answerNop(command);
}

// The id is checked first, so an unusable one costs no measurement. On failure the fields are
// brought up to date, the command becomes a no-operation and the caller has to stop; on success
// the command is left alone.
bool RoadBaseMeaDlgC::beginMeasureAndRecord(const FixStringT& pointId, CommandC*& command)
{
    if (checkPointIdUsable(pointId, true) && runDistanceMeasurement(Road2DDataT::PROGRAM_CODE) == 1)
        return true;
    delete command;
    command = new NopCmdC();
    refreshAngleValues();
    refreshMeasuredValues(false);
    return false;
}

void RoadBaseMeaDlgC::keepRefusedMeasurement(CommandC*& command)
{
    refreshAngleValues();
    refreshMeasuredValues(false);
    answerNop(command);
}

// Measures, computes and records a located point in one go. recordMeasurement works on a copy of
// the id, so a refusal leaves the one in the record as it was.
void RoadBaseMeaDlgC::measureAndRecordLocated(CommandC*& command)
{
    Road2DDataT* d = data();
    if (d == nullptr || !beginMeasureAndRecord(d->pointIds[Road2DDataT::ID_LOCATED], command))
        return;
    // The target has to be read and computed before storeLocatedPoint runs, or the job would get
    // the results of the point before.
    d->readTargetPoint(ROAD2D_POINT_LOCATED);
    computeRoad2DPoint(*d);
    FixStringT copy(d->pointIds[Road2DDataT::ID_LOCATED]);
    // The measurement and the located point's record reach the job
    // together or not at all; the id moves on only when they do.
    FSWriteTransactionC whole = beginJobAction();
    // A failure's box shows over this dialog while the measurement is still
    // in the job; the rollback gives the measurement's id back.
    if (!recordMeasurement(Road2DDataT::PROGRAM_CODE, Road2DDataT::SUB_ID, false, copy, nullptr, true, true) ||
        !d->storeLocatedPoint() || !commitJobAction(whole))
    {
        whole.rollback();
        keepRefusedMeasurement(command);
        return;
    }
    d->pointIds[Road2DDataT::ID_LOCATED] = copy;
    checkDoublePointId(d->pointIds[Road2DDataT::ID_LOCATED], 0, true, false);
    endMeasureAndRecord();
}

void RoadBaseMeaDlgC::openCoordinateView(CommandC*& command)
{
    Road2DDataT* d = data();
    if (d == nullptr || m_application == nullptr)
        return;
    PointLookupC& lookup = m_application->getLookup();
    // Tells the view whether the lookup holds a point, either found or taken in the search.
    const bool read = lookup.isFound() || lookup.isTakenFromSearch();
    delete command;
    auto* open = new DlgCmdC();
    open->setOperation(new RoaCoordViewDlgC(d->pointIds[Road2DDataT::ID_LOCATED], lookup.readFoundPoint(), read),
                       DLG_OP_OPEN);
    command = open;
}

// After recording, the distance is dropped so that it is not used for the next point. While
// tracking runs the measurement itself is left alone.
void RoadBaseMeaDlgC::endMeasureAndRecord()
{
    m_lastHorizontalDistance = INVALID_DOUBLE;
    if (!roadMeaTracking())
        clearDistanceMeasurement();
}

// Records the distance already measured, unlike the measure-and-record keys, and asks for one with
// a box when it is not current. True means the point is in the job, and a start or end point then
// leads on to the next dialog.
bool RoadBaseMeaDlgC::recordPoint(CommandC*& command)
{
    Road2DDataT* d = data();
    FixStringT* taken = d != nullptr ? d->idBeingTaken() : nullptr;
    bool recorded = false;
    if (taken != nullptr)
    {
        FixStringT copy(*taken);
        if (!roadMeaDistanceCurrent())
        {
            CheckDistDlgC box;
            box.run();
        }
        else if (checkPointIdUsable(copy, true))
        {
            // A located point's measurement and its record reach the job
            // together or not at all.
            FSWriteTransactionC whole = beginJobAction();
            // Kept to put the located id back if the recording is refused after it was changed.
            const FixStringT located(d->pointIds[Road2DDataT::ID_LOCATED]);
            bool stored =
                recordMeasurement(Road2DDataT::PROGRAM_CODE, Road2DDataT::SUB_ID, false, copy, nullptr, true, true);
            if (d->getPointBeingTaken() == ROAD2D_POINT_LOCATED)
                stored = stored && d->storeLocatedPoint();
            stored = stored && commitJobAction(whole);
            // Refused (its box shown): no point is taken and the dialog
            // stays, its measurement kept for the same key again.
            if (!stored)
            {
                whole.rollback();
                d->pointIds[Road2DDataT::ID_LOCATED] = located;
                refreshMeasuredValues(false);
                answerNop(command);
                return false;
            }
            checkDoublePointId(copy, 0, true, false);
            recorded = true;
            switch (d->getPointBeingTaken())
            {
            case ROAD2D_POINT_LOCATED:
                incrementPointIdString(d->pointIds[Road2DDataT::ID_LOCATED], true);
                checkDoublePointId(d->pointIds[Road2DDataT::ID_LOCATED], 0, true, false);
                break;
            case ROAD2D_POINT_START:
                // The coordinates go into the record before the next dialog is built, and the
                // recorded id is carried over as the end point's.
                d->readTargetPoint(ROAD2D_POINT_START);
                d->pointIds[Road2DDataT::ID_END] = copy;
                replaceBy(new RoadMer2DlgC(m_application), command);
                break;
            case ROAD2D_POINT_END:
                // testElement judges the end point held in the record, so it has to be read first.
                // A null answer leaves this dialog open.
                d->readTargetPoint(ROAD2D_POINT_END);
                d->pointIds[Road2DDataT::ID_LOCATED] = copy;
                if (m_application != nullptr)
                    replaceBy(m_application->testElement(), command);
                break;
            default:
                break;
            }
        }
    }
    // The refresh computes a located point again while its distance is current, so the results are
    // cleared after it; the other way round they would come back.
    refreshMeasuredValues(false);
    clearLocatedResults();
    answerNop(command);
    return recorded;
}

// A function assigned to the key goes first and is given the command to answer. Without one, the
// key switches the EDM target mode, and the values are read again.
void RoadBaseMeaDlgC::onUserKey(std::int32_t key, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(key) : 0;
    if (functions != nullptr && function != 0)
    {
        functions->runQuickFunction(function, Road2DDataT::PROGRAM_CODE, command);
        return;
    }
    toggleEdmTargetMode(Road2DDataT::PROGRAM_CODE, true, false);
    answerNop(command);
    refreshMeasuredValues(false);
    refreshAngleValues();
}

// The event is sorted first, and a key is handled only when it was neither dealt with nor answered
// there. measuringFinish ends each event, whichever way it went.
void RoadBaseMeaDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    if (what == MEASURING_MEASUREMENT)
        onMeasurementEvent(command);
    else if (what != MEASURING_DONE && command == nullptr)
        onKey(event, command);
    measuringFinish(*this, what, command);
}

// The angles follow each measurement event; the measured values are read again only while
// tracking.
void RoadBaseMeaDlgC::onMeasurementEvent(CommandC*& command)
{
    refreshAngleValues();
    if (edmTracking())
        refreshMeasuredValues(false);
    answerNop(command);
}

void RoadBaseMeaDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    Road2DDataT* d = data();
    if (key == nullptr || d == nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        // The dialog before this one, ahead of the program's way back to
        // the set-up.
        switch (d->getPointBeingTaken())
        {
        case ROAD2D_POINT_START:
            replaceBy(new RoadSelDlgC(m_application), command);
            break;
        case ROAD2D_POINT_END:
            replaceBy(new RoadMer1DlgC(m_application), command);
            break;
        case ROAD2D_POINT_LOCATED:
            replaceBy(new ChainageEnterDlgC(m_application), command);
            break;
        default:
            break;
        }
        break;
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(key->getKeyCode(), command);
        break;
    case KEY_TRIGGER_2:
        // measureDistance leaves a no-operation command behind, which checkRange exchanges for the
        // range dialog when the point lies outside the element.
        measureDistance(command);
        checkRange(command);
        break;
    case KEY_TRIGGER_1:
        measureAndRecord(command);
        // The range is tested while the located results still stand; clearing them readies the
        // fields for the next point.
        if (d->getPointBeingTaken() == ROAD2D_POINT_LOCATED)
        {
            checkRange(command);
            clearLocatedResults();
        }
        answerNop(command);
        break;
    case KEY_SYSTEM:
        delete command;
        command = RoadApplC::openFunctionMenu();
        break;
    case KEY_TRIGGER:
        recordPoint(command);
        break;
    default:
        break;
    }
}

// Commands of the user kind, the one the fields and softkeys are given, are handled here; the rest
// go to the base class.
void RoadBaseMeaDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void RoadBaseMeaDlgC::openChainageEntry(CommandC*& command)
{
    replaceBy(new ChainageEnterDlgC(m_application), command);
}

// Without a settings service a null application is passed on, together with the name for the "not
// available" box.
void RoadBaseMeaDlgC::startEdmSetup(CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    delete command;
    command = startOrNotAvailable(
        settings != nullptr ? settings->createEdmSetupAppl(Road2DDataT::PROGRAM_CODE, 0) : nullptr, ROADMEA_EDM_NAME);
}

// Finds out which field or softkey sent the command and acts on it. The command is used up at
// once, so each branch starts with an empty one and sets its own answer.
void RoadBaseMeaDlgC::onCommand(CommandC*& command)
{
    // The sender has to be read before the command is deleted.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    Road2DDataT* d = data();
    if (d == nullptr || m_application == nullptr)
        return;
    for (int i = 0; i < 3; ++i)
        if (from == m_idFields[i])
        {
            checkDoublePointId(d->pointIds[i], 0, true, true);
            answerNop(command);
            return;
        }
    if (from == m_reflectorField)
    {
        // The edited height is written to the system before the measured values are read again, so
        // that the reading comes after the change.
        devSetSysValue(ROADMEA_REFLECTOR, m_reflectorHeight, false);
        refreshMeasuredValues(false);
        answerNop(command);
        return;
    }
    if (from != m_softkeys)
        return;
    // The softkeys were added with ids made by id(key); taking m_baseId off gives the plain key
    // back, whichever dialog this is.
    switch (m_softkeys->getPressedSoftkey() - m_baseId)
    {
    case KEY_MEASURE_RECORD:
        measureAndRecord(command);
        if (d->getPointBeingTaken() == ROAD2D_POINT_LOCATED)
        {
            checkRange(command);
            clearLocatedResults();
        }
        answerNop(command);
        break;
    case KEY_SEARCH:
        // The search branches need no answerNop, because starting a search always sets a new
        // command.
        m_application->searchPoint(command);
        break;
    case KEY_RECORD:
        recordPoint(command);
        break;
    case KEY_DISTANCE:
        measureDistance(command);
        checkRange(command);
        break;
    case KEY_SEARCH_ALL:
        m_application->searchAllPoints(command);
        break;
    case KEY_SEARCH_ENTRY:
        m_application->searchPointMode1(command);
        break;
    case KEY_EDM:
        startEdmSetup(command);
        break;
    case KEY_CHAINAGE:
        openChainageEntry(command);
        break;
    case KEY_COORDINATES:
        openCoordinateView(command);
        break;
    default:
        break;
    }
}
