/*
 * Guides the staking of an element's stations and records the staked points. The adgets and the
 * graph are bound to fields of the application's Road2DDataT, so new values reach them through
 * that shared data, which must outlive the dialog. Measurement events, chainage steps and side
 * changes lead to recompute; user commands pass through filterCommand to onCommand, which also
 * serves the softkeys. Recording recomputes first, then stores measurement, point and result in
 * one transaction, and only after the commit may the point id move on.
 */
#include "app/programs/roads/road2d/RoadStoDlgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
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
#include "app/programs/roads/road2d/RoadApplC.h"
#include "app/programs/roads/road2d/StOutEnterDlgC.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSR2dCenterPointC.h"
#include "app/storage/FSR2dCenterPointResultC.h"
#include "app/storage/FSR2dStakeResultC.h"
#include "platform/CoreTypes.h"

namespace
{
// When this status is not 0, recordStakePoint stores nothing and the stake id is not incremented.
constexpr unsigned short ROADSTO_SERIAL_RECORDS = 76;
constexpr unsigned short ROADSTO_REFLECTOR = 87;
constexpr unsigned short ROADSTO_TRACKING = 167;
constexpr unsigned short ROADSTO_JOB_TEXT = 913;
// The EDM settings' name in the "not available" box.
constexpr TEXT_ID ROADSTO_EDM_NAME = 15633;

bool roadStoValid(double v)
{
    // INVALID_DOUBLE marks a missing value. NaN already fails the comparison; minus infinity
    // passes it and is caught by isfinite.
    return v < INVALID_DOUBLE && std::isfinite(v);
}

double roadStoDifference(double a, double b)
{
    // A missing operand makes the difference missing too, instead of a number calculated from the
    // marker.
    return roadStoValid(a) && roadStoValid(b) ? a - b : INVALID_DOUBLE;
}

} // namespace

RoadStoDlgC::RoadStoDlgC(RoadApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_command(CMD_KIND_USER, 0)
{
    // The application must not be null here, because the adgets are bound to its data; only the
    // later methods allow for a missing application.
    Road2DDataT& d = application->getData();
    m_pointId = new PointNoAdgC(POINT_ID, &d.pointIds[Road2DDataT::ID_STAKE], &m_command);
    m_chainageLabel.loadText(CHAINAGE_TEXT);
    m_sideLabel.loadText(SIDE_TEXT);
    m_labels[0] = new StringAdgC(CHAINAGE_LABEL, &m_chainageLabel, nullptr);
    m_labels[1] = new StringAdgC(SIDE_LABEL, &m_sideLabel, nullptr);
    // Labels: on the left like the layout's own.
    for (StringAdgC* label : m_labels)
        label->setAlignment(StringAdgC::ALIGN_LEFT);
    m_chainageList = new SelectionListAdgC(CHAINAGE_LIST);
    m_sideList = new SelectionListAdgC(SIDE_LIST);
    m_sideList->addItemTextId(CENTRE_TEXT, &m_command);
    // A side with offset 0 would be the centre line again, so it gets no entry.
    if (d.leftOffset != 0.0)
        m_sideList->addItemTextId(LEFT_TEXT, &m_command);
    if (d.rightOffset != 0.0)
        m_sideList->addItemTextId(RIGHT_TEXT, &m_command);
    m_sideList->setSelectionAndInitial(0);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &d.stakeReflectorHeight, &m_command, 0, INVALID_DOUBLE);
    m_turnField = new AngleDifferenceAdgC(TURN, &d.turnAngle, nullptr, 0);
    double* values[4] = {&d.distanceToGoShown, &d.heightToGo, &d.targetAlong, &d.targetAcross};
    const std::int16_t valueIds[4] = {DISTANCE, HEIGHT, ALONG, ACROSS};
    for (int i = 0; i < 4; ++i)
        m_valueFields[i] = new DistanceAdgC(valueIds[i], values[i], nullptr, 0, INVALID_DOUBLE);
    const std::int16_t wordIds[5] = {TURN_WORD, DISTANCE_WORD, HEIGHT_WORD, ALONG_WORD, ACROSS_WORD};
    for (int i = 0; i < 5; ++i)
        m_wordFields[i] = new StringAdgC(wordIds[i], &d.stakeTexts[i], nullptr);
    // The graph receives addresses, not values: it reads the current station, stake point and
    // target whenever it is computed.
    m_graph = new StakeoutGraphAdgC(GRAPH);
    StakeoutGraphDataT& graph = m_graph->getData();
    graph.bindTriple1(&d.station.east, &d.station.north, &d.station.height);
    graph.bindTriple2(&d.stakePoint.east, &d.stakePoint.north, &d.stakeHeightCopy);
    graph.bindTriple3(&d.targetEast, &d.targetNorth, &d.targetHeight);
    graph.bindSingle1(&d.hz);
    graph.bindSingle2(&d.azimuthToStake);
    graph.bindSingle3(&d.vertical);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {MEASURE_RECORD_SOFTKEY, EDM_SOFTKEY, BACK_SOFTKEY, DISTANCE_SOFTKEY, RECORD_SOFTKEY,
                             DISTANCE_SOFTKEY})
        m_softkeys->addSoftkey(key, &m_command);

    // Each opening starts on the centre line at the first station, whatever side and index an
    // earlier stake-out left in the shared data.
    d.setStakeSide(ROAD2D_SIDE_CENTRE);
    d.stationIndex = 0;
    d.updateStakeChainage();
    // The list has this one entry. Left and right do not select another one; onKey changes
    // stationIndex and the text behind the entry.
    m_chainageList->addItemText(&d.pointIds[Road2DDataT::ID_STAKE_CHAINAGE], &m_command);
    m_chainageList->setSelectionAndInitial(0);
    clearDistanceMeasurement();
    if (CodeListManagerC* codes = CodeListManagerC::instance())
        codes->setChanged(false);
    // Stays 1 until one of the two softkeys that measure a distance sets it to 0; recording alone
    // leaves it as it is.
    d.noDistance = 1;
}

RoadStoDlgC::~RoadStoDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The graph's data point into the application's data, so they are detached while the graph
    // still exists.
    m_graph->getData().unbind();
    delete m_softkeys;
    delete m_graph;
    for (StringAdgC* field : m_wordFields)
        delete field;
    for (DistanceAdgC* field : m_valueFields)
        delete field;
    delete m_turnField;
    delete m_reflectorField;
    delete m_sideList;
    delete m_chainageList;
    for (StringAdgC* field : m_labels)
        delete field;
    delete m_pointId;
}

Road2DDataT* RoadStoDlgC::data() const
{
    return m_application != nullptr ? &m_application->getData() : nullptr;
}

bool RoadStoDlgC::isUsable() const
{
    bool usable = UserDialogAdgC::isUsable() && m_pointId->isUsable() && m_chainageList->isUsable() &&
                  m_sideList->isUsable() && m_reflectorField->isUsable() && m_turnField->isUsable() &&
                  m_graph->isUsable() && m_softkeys->isUsable();
    for (const StringAdgC* field : m_labels)
        usable = usable && field->isUsable();
    for (const DistanceAdgC* field : m_valueFields)
        usable = usable && field->isUsable();
    for (const StringAdgC* field : m_wordFields)
        usable = usable && field->isUsable();
    return usable && getKind() == KIND;
}

void RoadStoDlgC::activate()
{
    Road2DDataT* d = data();
    if (d != nullptr)
    {
        // The id is moved to a free one before the dialog is shown.
        setNextFreePointId(d->pointIds[Road2DDataT::ID_STAKE], 0, false);
        if (DialogAdgC* top = m_application->getTopDialog())
            m_application->rememberTopDialog(top->getId());
        // A height left from an earlier stake-out must not pass for one of this point; recompute
        // below runs after the reset.
        d->stakeHeightCopy = INVALID_DOUBLE;
        if (d->getStakeCentre() != 0)
        {
            // The centre has no chainage and no side.
            d->pointIds[Road2DDataT::ID_STAKE_CHAINAGE].clear();
            for (StringAdgC* label : m_labels)
                label->setFocusableFlag(false);
            m_chainageList->setFocusableFlag(false);
            m_sideList->setFocusableFlag(false);
        }
        // The settings are read before the values are computed, and both come before the base
        // class activates the dialog, so its first display already has them.
        d->readStakeSettings();
        recompute();
    }
    UserDialogAdgC::activate();
}

std::int32_t RoadStoDlgC::lastIndex(const Road2DDataT& data)
{
    // Mended: an interval of 0 (the entries' reset) or without value is one
    // station; the quotient is never made an integer from infinity.
    if (!roadStoValid(data.chainageInterval) || data.chainageInterval == 0.0)
        return 0;
    // Whole intervals that fit between the first staked chainage and the element's end. With start
    // 100, length 250, first chainage 100 and interval 20 this is 250 / 20 = 12.5, cut to 12: the
    // stations are 0 to 12.
    const double quotient =
        (data.startChainage + data.elementLength - data.stakeStartChainage) / data.chainageInterval;
    // A first chainage at or beyond the end, or a negative interval before it, leaves only station
    // 0.
    if (!std::isfinite(quotient) || quotient <= 0.0)
        return 0;
    // Compared as a double before the cast, since converting a quotient too large for int32_t is
    // undefined.
    if (quotient >= MAX_INDEX)
        return MAX_INDEX;
    return static_cast<std::int32_t>(quotient);
}

void RoadStoDlgC::recompute()
{
    Road2DDataT* d = data();
    if (d == nullptr)
        return;
    // The order matters: the values to go refer to the new stake point, and the graph draws from
    // the data both calls leave behind.
    d->computeStakePoint();
    d->refreshStakeout();
    m_graph->computeGraph();
}

void RoadStoDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // Sorts the event into measurement, already dealt with, or other; only the last kind goes to
    // onKey. measuringFinish runs in each case, with whatever command has come up by then.
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    if (what == MEASURING_MEASUREMENT)
        onMeasurement(command);
    else if (what != MEASURING_DONE)
        onKey(event, command);
    measuringFinish(*this, what, command);
}

void RoadStoDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER)
        onCommand(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void RoadStoDlgC::onMeasurement(CommandC*& command)
{
    recompute();
    // A command the event already carries is kept; the empty one only fills the gap.
    if (command == nullptr)
        command = new NopCmdC();
}

void RoadStoDlgC::replaceByEntry(CommandC*& command)
{
    // Any pending command is dropped first, as the pointer is overwritten here; deleting null does
    // nothing, so callers may pass an empty one.
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(new StOutEnterDlgC(m_application), DLG_OP_REPLACE);
    command = replace;
}

void RoadStoDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    Road2DDataT* d = data();
    if (key == nullptr || d == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    // The chainage list has already answered the key with its own command, which is kept; here
    // only the station is stepped.
    if (command != nullptr && command->getTarget() == m_chainageList && (code == KEY_LEFT || code == KEY_RIGHT))
    {
        const std::int32_t last = lastIndex(*d);
        // Wraps at both ends. With last = 12, left from 0 goes to 12 and right from 12 goes to 0;
        // with last = 0 both stay at 0.
        if (code == KEY_LEFT)
            d->stationIndex = d->stationIndex - 1 < 0 ? last : d->stationIndex - 1;
        else
            d->stationIndex = d->stationIndex + 1 > last ? 0 : d->stationIndex + 1;
        d->updateStakeChainage();
        // The point follows the chainage at once, so that a record made
        // before the next measurement event names and places the same
        // point.
        recompute();
        return;
    }
    // An adget has already used the key, so ESC and the function keys below must not act on it as
    // well.
    if (command != nullptr)
        return;
    switch (code)
    {
    case KEY_ESC:
        replaceByEntry(command);
        break;
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(code, command);
        break;
    case KEY_SYSTEM:
        command = RoadApplC::openFunctionMenu();
        break;
    default:
        break;
    }
}

void RoadStoDlgC::onUserKey(std::int32_t key, CommandC*& command)
{
    UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
    const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(key) : 0;
    // A key with an assigned function runs it; without one, or without the service, the key
    // toggles the EDM target mode.
    if (functions != nullptr && function != 0)
    {
        functions->runQuickFunction(function, Road2DDataT::PROGRAM_CODE, command);
        return;
    }
    toggleEdmTargetMode(Road2DDataT::PROGRAM_CODE, true, false);
    command = new NopCmdC();
    // The values to go are refreshed after the toggle, without waiting for the next measurement
    // event.
    if (Road2DDataT* d = data())
        d->refreshStakeout();
}

void RoadStoDlgC::onCommand(CommandC*& command)
{
    // The sender is read before the command is deleted, as the branches below depend on it. The
    // pointer is then set to null, so a branch can leave its own command there.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    Road2DDataT* d = data();
    if (d == nullptr || m_application == nullptr)
        return;
    if (from == m_pointId)
        checkDoublePointId(d->pointIds[Road2DDataT::ID_STAKE], 0, true, true);
    else if (from == m_reflectorField)
    {
        // A result other than 0 means the height was not taken over. The field then loses its
        // value, so that it does not show a height the system does not use.
        if (devSetSysValue(ROADSTO_REFLECTOR, d->stakeReflectorHeight, false) != 0)
            d->stakeReflectorHeight = INVALID_DOUBLE;
        d->refreshStakeout();
    }
    else if (from == m_sideList)
    {
        switch (m_sideList->getSelectedTextId())
        {
        case LEFT_TEXT:
            d->setStakeSide(ROAD2D_SIDE_LEFT);
            break;
        case RIGHT_TEXT:
            d->setStakeSide(ROAD2D_SIDE_RIGHT);
            break;
        // The centre entry and anything unexpected both select the centre line.
        default:
            d->setStakeSide(ROAD2D_SIDE_CENTRE);
            break;
        }
        recompute();
    }
    else if (from == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case MEASURE_RECORD_SOFTKEY:
        {
            // Measure, record, clean up, in this order; each failed step ends the key and leaves
            // the later ones out.
            d->noDistance = 0;
            FixStringT& id = d->pointIds[Road2DDataT::ID_STAKE];
            // Kept: an unusable id ends the key before anything is measured.
            if (!checkPointIdUsable(id, true) || runDistanceMeasurement(Road2DDataT::PROGRAM_CODE) != 1)
                break;
            // Refused (its box shown): the measurement stays for another try.
            if (!recordMeasurementAndStake())
                break;
            // With tracking on, the distance is kept; otherwise it is cleared, so that it cannot
            // be recorded again for the next point.
            if (devGetStatusOr(ROADSTO_TRACKING, 0) == 0)
                clearDistanceMeasurement();
            // The reference now names the id after recording: where it was incremented, the next
            // point's id is checked, not the stored one.
            checkDoublePointId(id, 0, true, false);
            break;
        }
        case RECORD_SOFTKEY:
            // Records with the values at hand and measures nothing; the long beep confirms success
            // only.
            if (recordMeasurementAndStake())
                devBeepLong();
            break;
        case BACK_SOFTKEY:
            // Returns at once, because command now holds the change of dialog.
            replaceByEntry(command);
            return;
        case DISTANCE_SOFTKEY:
            d->noDistance = 0;
            runDistanceMeasurement(0);
            // The new distance changes what is left to go, so point, values and graph are brought
            // up to date together.
            recompute();
            break;
        case EDM_SOFTKEY:
        {
            SettingsServicesIC* settings = SettingsServicesIC::instance();
            command = startOrNotAvailable(
                settings != nullptr ? settings->createEdmSetupAppl(Road2DDataT::PROGRAM_CODE, 0) : nullptr,
                ROADSTO_EDM_NAME);
            return;
        }
        default:
            break;
        }
    }
    // Branches that set no command of their own end with an empty one.
    if (command == nullptr)
        command = new NopCmdC();
}

bool RoadStoDlgC::recordMeasurementAndStake()
{
    Road2DDataT* d = data();
    // Checked before the transaction opens, so an unusable id writes nothing and leaves the values
    // untouched.
    if (d == nullptr || !checkPointIdUsable(d->pointIds[Road2DDataT::ID_STAKE], true))
        return false;
    // The values of this measurement, not those of the last event.
    recompute();
    // The measurement, the stake point and its result are one stake-out:
    // a measurement without its result would pass for a staked point.
    const FixStringT staked(d->pointIds[Road2DDataT::ID_STAKE]);
    // Outlives the transaction: its rollback gives the id back into it.
    FixStringT copy(staked);
    FSWriteTransactionC whole = beginJobAction(true);
    // The steps run from left to right and stop at the first failure. The commit comes last, so it
    // is reached only when both the measurement and the stake records were stored.
    if (!recordMeasurement(Road2DDataT::PROGRAM_CODE, Road2DDataT::SUB_ID, false, copy, nullptr, true, true) ||
        !recordStakePoint() || !commitJobAction(whole))
    {
        // The dialog under the failure's box found the id taken by the
        // measurement then; nothing of it stays, so the id does.
        d->pointIds[Road2DDataT::ID_STAKE] = staked;
        return false;
    }
    // Only after the commit: recordStakePoint reads the id from the shared data, and an earlier
    // step would put the next id into the result. A curve's centre keeps its id, as does recording
    // with the serial status set.
    if (d->getStakeCentre() == 0 && devGetStatusOr(ROADSTO_SERIAL_RECORDS, 0) == 0)
        incrementPointIdString(d->pointIds[Road2DDataT::ID_STAKE], true);
    return true;
}

bool RoadStoDlgC::recordStakePoint()
{
    Road2DDataT* d = data();
    if (d == nullptr)
        return false;
    if (devGetStatusOr(ROADSTO_SERIAL_RECORDS, 0) != 0)
        return true;
    char job[DEV_SYS_TEXT_SIZE] = {};
    // If the job name cannot be read, the records are stored with an empty one.
    if (devGetSysAscii(ROADSTO_JOB_TEXT, job) != 0)
        job[0] = '\0';
    // The stake point and its result together (the caller's transaction
    // holds the measurement with them).
    FSWriteTransactionC whole = beginJobAction(true);
    char id[FS_TEXT_CAPACITY] = {};
    narrowRoad2DText(d->pointIds[Road2DDataT::ID_STAKE], id);
    // The centre has its own pair of records and no chainage or side, so this branch returns
    // before the name is built.
    if (d->getStakeCentre() != 0)
    {
        FSR2dCenterPointC centre;
        centre.setPointId(id);
        centre.setEasting(d->chordCentre.east);
        centre.setNorthing(d->chordCentre.north);
        centre.setHeight(d->chordCentre.height);
        // Leaving before commitJobAction gives up this pair, so a centre is not kept without its
        // result.
        if (!storeRoad2DRecord(centre, job))
            return false;
        FSR2dCenterPointResultC result;
        // Design minus measured target: a centre at east 500.000 and a target at 499.980 give
        // 0.020. A coordinate without value on either side gives a difference without value.
        result.setEasting(roadStoDifference(d->chordCentre.east, d->targetEast));
        result.setNorthing(roadStoDifference(d->chordCentre.north, d->targetNorth));
        result.setHeight(roadStoDifference(d->chordCentre.height, d->targetHeight));
        return storeRoad2DRecord(result, job) && commitJobAction(whole);
    }
    // A stake point that could not be computed is no fixed point.
    if (!roadStoValid(d->stakePoint.east) || !roadStoValid(d->stakePoint.north))
        return false;
    char chainage[FS_TEXT_CAPACITY] = {};
    narrowRoad2DText(d->pointIds[Road2DDataT::ID_STAKE_CHAINAGE], chainage);
    char name[64] = {};
    // The point's name is the chainage plus side and offset: chainage text 120.000 with a left
    // offset of 3.5 gives 120.000+L3.500. On the centre line it is the chainage alone. snprintf
    // cuts a longer name at 63 characters.
    switch (m_sideList->getSelectedTextId())
    {
    case LEFT_TEXT:
        std::snprintf(name, sizeof name, "%s+L%.3f", chainage, d->leftOffset);
        break;
    case RIGHT_TEXT:
        std::snprintf(name, sizeof name, "%s+R%.3f", chainage, d->rightOffset);
        break;
    default:
        std::snprintf(name, sizeof name, "%s", chainage);
        break;
    }
    // The fixed point comes first; if it fails, no result is written and the transaction stays
    // uncommitted.
    if (!recordFixedPoint(name, job, d->stakePoint.east, d->stakePoint.north, d->stakeHeightCopy, "").isValid())
        return false;
    // The values in the record's order, which its viewer and the export
    // read: value 3 is the turn angle.
    FSR2dStakeResultC result;
    result.setPointId(id);
    result.setResultValue1(d->stakeReflectorHeight);
    result.setResultValue2(d->targetAlong);
    result.setResultValue3(d->turnAngle);
    // The record takes distanceToGo, while the dialog's field is bound to distanceToGoShown.
    result.setResultValue4(d->distanceToGo);
    result.setResultValue5(d->targetAcross);
    result.setResultValue6(d->heightToGo);
    // The commit is tried only after the result is stored, so the fixed point and its result stay
    // together.
    return storeRoad2DRecord(result, job) && commitJobAction(whole);
}
