/*
 * Drives the backsight check on screen: it steps through the targets, measures, shows the
 * differences and records them. The application's target list supplies the current reference,
 * m_calc turns it and the measurement into differences, and computeFields() picks which of them
 * the fields show. Input arrives in handleEvent(), where keys no adget answered go to onKey(),
 * while adget commands are sorted by sender in filterCommand(). A point search spans two calls:
 * startSearch() launches it and the next activate() collects its result.
 */
#include "app/programs/station/BscMeasDlgC.h"

#include <memory>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/GraphicsServicesIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/programs/station/BacksightCheckApplC.h"
#include "app/programs/station/BacksightCheckCoordViewDlgC.h"
#include "app/programs/station/BscTargetListC.h"
#include "app/services/StakeoutCalcC.h"
#include "app/programs/survey/StoRecordDlgC.h"
#include "app/services/ErrMeasFailedDlgC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::int32_t BSCMEAS_ENABLED = 0;
constexpr std::int32_t BSCMEAS_DISABLED = 2;
constexpr unsigned short BSCMEAS_SERIAL = 76;
constexpr unsigned short BSCMEAS_TRACKING = 167;
constexpr std::int32_t BSCMEAS_FILTER_KIND = 2;
constexpr std::uint8_t BSCMEAS_CODING_SUB_ID = 48;
constexpr std::int32_t BSCMEAS_EDM_TARGET_FUNCTION = 0;

// The box exists only for the duration of run(), so callers need no clean-up.
template <class BoxT>
void bscMeasRunBox()
{
    BoxT box;
    box.run();
}

// Marks an event as dealt with: the old command, which may be null, is deleted and a command that
// does nothing takes its place. A null command would instead read as unanswered, as in
// handleEvent.
void bscMeasNop(CommandC*& command)
{
    delete command;
    command = new NopCmdC();
}
}  // namespace

BscMeasDlgC::BscMeasDlgC(BacksightCheckApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_calc(application->getTargets().getCalc()),
      m_distanceField(INVALID_DOUBLE), m_heightField(INVALID_DOUBLE), m_beforeDistance(1), m_searchPending(0),
      m_firstActivation(1), m_command(CMD_KIND_USER, DIALOG_ID)
{
    m_targetList = new SelectionListAdgC(TARGET_LIST);
    // The list holds a single item bound to the current target id. The other targets are not
    // items; handleEvent steps through them and the text behind this item changes.
    m_targetList->addItemText(&m_calc.m_targetId, &m_command);
    m_targetList->setSelectionAndInitial(0);
    // With one item the arrows have to be forced on to show that left and right do something.
    m_targetList->setShowsArrowsAlways(true);
    m_reflectorHeightField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_calc.m_reflectorHeight, &m_command, 0, 0.0);
    m_deltaHzField = new AngleDifferenceAdgC(DELTA_HZ, &m_calc.m_deltaHz, nullptr, 0);
    // Fields 21004 to 21010 in id order.
    double* values[DISTANCE_FIELDS] = {&m_distanceField,      &m_heightField,         &m_calc.m_deltaAlong,
                                       &m_calc.m_deltaAcross, &m_calc.m_deltaEasting, &m_calc.m_deltaNorthing,
                                       &m_calc.m_deltaHeight};
    // The id follows from the index: i = 0 gives 21004, the distance, and i = 3 gives 21007, the
    // across difference. The order of values must therefore match the ids.
    for (int i = 0; i < DISTANCE_FIELDS; ++i)
        m_fields[i] = new DistanceAdgC(static_cast<std::int16_t>(DISTANCE + i), values[i], nullptr, 0, INVALID_DOUBLE);
    m_sourceField = new StringAdgC(SOURCE, &m_sourceText, nullptr);
    m_graph = new StakeoutGraphAdgC(GRAPH);
    StakeoutGraphDataT& data = m_graph->getData();
    // The graph is bound to addresses in m_calc, so it needs no copying when results change, only
    // computeGraph().
    data.bindTriple1(&m_calc.m_station.e, &m_calc.m_station.n, &m_calc.m_station.h);
    data.bindTriple2(&m_calc.m_target.e, &m_calc.m_target.n, &m_calc.m_target.h);
    data.bindTriple3(&m_calc.m_measured.e, &m_calc.m_measured.n, &m_calc.m_measured.h);
    data.bindSingle1(&m_calc.m_hz);
    data.bindSingle2(&m_calc.m_targetAzimuth);
    data.bindSingle3(&m_calc.m_v);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    // The loop relies on the softkey ids from KEY_ALL to KEY_SEARCH_MODE being consecutive. They
    // share one command, so onSoftkey asks the adget which was pressed.
    for (std::int16_t key = KEY_ALL; key <= KEY_SEARCH_MODE; ++key)
        m_softkeys->addSoftkey(key, &m_command);
    // Both stay disabled until loadCurrentTarget has found out whether the target allows them.
    m_softkeys->setSoftkeyState(KEY_ALL, BSCMEAS_DISABLED);
    m_softkeys->setSoftkeyState(KEY_REC, BSCMEAS_DISABLED);
}

BscMeasDlgC::~BscMeasDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_graph;
    delete m_sourceField;
    for (DistanceAdgC* field : m_fields)
        delete field;
    delete m_deltaHzField;
    delete m_reflectorHeightField;
    delete m_targetList;
}

bool BscMeasDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND;
}

// Brings the dialog in line with the list's current target; it has to run after each change of
// that target. An invalid reference leaves the source text empty but is still passed to the
// calculation.
void BscMeasDlgC::loadCurrentTarget()
{
    const FSRecordRefT ref = m_app->getTargets().getCurrentRef();
    m_sourceText.clear();
    if (ref.isValid())
    {
        // A new target starts with the distance to it, not with the differences of the previous
        // one.
        m_beforeDistance = 1;
        std::int32_t source = ref.type;
        // The record type alone would only say that this is an orientation target. Its stored
        // target kind tells where the point came from; if loading fails, the type is used.
        if (ref.type == FS_ITEM_ORIENTATION_TARGET)
        {
            FSOrientationTargetPointC target;
            if (target.load(ref))
                source = target.getTargetKind();
        }
        getCoordSourceText(source, m_sourceText);
    }
    m_calc.readTargetAndCompute(ref);
    // A target given by azimuth alone can be neither measured with ALL nor recorded. measureAll
    // and recordCheck test this again, because a trigger key reaches measureAll without the
    // softkey.
    const std::int32_t state = m_calc.m_azimuthGiven ? BSCMEAS_DISABLED : BSCMEAS_ENABLED;
    m_softkeys->setSoftkeyState(KEY_ALL, state);
    m_softkeys->setSoftkeyState(KEY_REC, state);
    computeFields();
}

void BscMeasDlgC::computeFields()
{
    // The first two fields have two meanings. Before a distance measurement they guide to the
    // target, with the distance from the station and the sighted height difference; after it they
    // show the deviations.
    if (m_beforeDistance == 0)
    {
        m_distanceField = m_calc.m_deltaHorizDist;
        m_heightField = m_calc.m_deltaHeight;
    }
    else
    {
        m_distanceField = m_calc.m_stationTargetDist;
        // Both heights are needed: with a station height of 100.0 and a target height of
        // INVALID_DOUBLE the field is INVALID_DOUBLE, not a difference from a missing value.
        m_heightField = m_calc.m_target.h < INVALID_DOUBLE && m_calc.m_station.h < INVALID_DOUBLE
                            ? m_calc.m_sightedHeightDiff
                            : INVALID_DOUBLE;
    }
    m_graph->computeGraph();
}

void BscMeasDlgC::refreshDisplay()
{
    m_calc.readMeasurementAndCompute(0);
    computeFields();
}

// Refreshes angles first, then takes in a finished search, then loads the first target. The base's
// activation comes last, when the values are ready.
void BscMeasDlgC::activate()
{
    devMeasAngle();
    m_calc.updateAndCompute(0);
    if (m_searchPending != 0)
    {
        // Cleared at once, so that a later activation does not take the same result again.
        m_searchPending = 0;
        PointLookupC& lookup = m_calc.m_lookup;
        FixStringT id;
        lookup.takeResult(&id);
        // A search that found nothing and has no point kind yields an empty reference; the current
        // target then stays, without a message.
        const FSRecordRefT found = lookup.isFound() || lookup.getPointKind() != PointLookupC::KIND_NONE
                                       ? lookup.readFoundPoint()
                                       : FSRecordRefT::empty();
        // Preset to INVALID_DOUBLE so that a coordinate the record does not supply counts as
        // missing. Easting and northing are both required; the height is not asked for, so a point
        // without one is accepted.
        double e = INVALID_DOUBLE;
        double n = INVALID_DOUBLE;
        if (found.isValid())
        {
            char pointId[64] = {};
            readPointRecord(found, pointId, &e, &n, nullptr, nullptr, nullptr, nullptr, false);
        }
        if (found.isValid() && e < INVALID_DOUBLE && n < INVALID_DOUBLE)
        {
            m_app->getTargets().addTarget(found);
            loadCurrentTarget();
        }
        else if (found.isValid())
        {
            bscMeasRunBox<ErrPtDataInvDlgC>();
        }
        // Runs whatever the search brought, so a distance measured before it is not carried into
        // what follows.
        clearDistanceMeasurement();
    }
    // Later activations skip this, since reloading would switch the fields back to the values
    // before measurement.
    if (m_firstActivation != 0)
    {
        m_firstActivation = 0;
        loadCurrentTarget();
        m_distanceField = m_calc.m_stationTargetDist;
    }
    DialogAdgC::activate();
}

// Records the check of the current target and returns true only once it is stored or sent. Missing
// coordinates, a failed measurement and a failed record each show their own box here, so callers
// need not report them.
bool BscMeasDlgC::recordCheck()
{
    if (m_calc.m_azimuthGiven)
        return false;
    BusyStateGuardC busy;
    if (!m_calc.isPointReady())
    {
        bscMeasRunBox<ErrPtnCrdDlgC>();
        return false;
    }
    if (!m_calc.updateAndCompute(1))
    {
        bscMeasRunBox<ErrMeasFailedDlgC>();
        return false;
    }
    StakeoutPointRecT point;
    point.clear();
    char id[StakeoutPointRecT::TEXT_SIZE] = {};
    // An id that cannot be converted is recorded as empty, not as a partial text.
    if (!m_calc.m_targetId.toNarrow(id, sizeof id))
        id[0] = '\0';
    id[sizeof id - 1] = '\0';
    point.setPointId(id);
    point.easting = m_calc.m_target.e;
    point.northing = m_calc.m_target.n;
    point.height = m_calc.m_target.h;
    // Status 0, which is also the fallback when it cannot be read, records the result; any other
    // status sends the measurement record instead.
    const bool recorded = devGetStatusOr(BSCMEAS_SERIAL, 0) == 0 ? m_calc.recordResult(point, PROGRAM_CODE)
                                                                  : m_calc.sendMeasRecord();
    if (!recorded)
    {
        bscMeasRunBox<IntMemoryFullDlgC>();
        return false;
    }
    m_calc.remeasureAndCompute();
    devBeepLong();
    return true;
}

void BscMeasDlgC::measureAll()
{
    if (m_calc.m_azimuthGiven)
    {
        devBeepAlarm();
        return;
    }
    m_beforeDistance = 0;
    if (!m_calc.isPointReady())
    {
        bscMeasRunBox<ErrPtnCrdDlgC>();
        return;
    }
    // The order matters: recordCheck runs only after a distance measurement that returned 1, and
    // the confirmation appears only if the record succeeded.
    if (runDistanceMeasurement(PROGRAM_CODE) == 1 && recordCheck())
    {
        // The record box closes itself after its row's 800 ms.
        bscMeasRunBox<StoRecordDlgC>();
    }
}

void BscMeasDlgC::measureDistance()
{
    // The fields are not recomputed here; the flag takes effect at the next computeFields, for
    // instance when a measurement event arrives.
    m_beforeDistance = 0;
    runDistanceMeasurement(PROGRAM_CODE);
}

void BscMeasDlgC::startSearch(bool modeFlag, CommandC*& command)
{
    // Refused before the search starts, so the user does not pick a point the list has no room
    // for.
    if (m_app->getTargets().getCount() >= BscTargetListC::MAX_TARGETS)
    {
        devBeepAlarm();
        bscMeasNop(command);
        return;
    }
    delete command;
    // Set to null because the lookup delivers its own command through this reference, and null
    // afterwards means it gave none.
    command = nullptr;
    FixStringT all;
    all.assignNarrow("*");
    m_calc.m_lookup.startSearch(command, all, PROGRAM_CODE, true, BSCMEAS_FILTER_KIND, modeFlag, false);
    if (command == nullptr)
        command = new NopCmdC();
    // The lookup's command is directed to this dialog, and the pending flag makes the next
    // activate() fetch the result.
    command->setTarget(this);
    m_searchPending = 1;
}

void BscMeasDlgC::onSoftkey(std::int16_t key, CommandC*& command)
{
    switch (key)
    {
    case KEY_ALL:
        measureAll();
        bscMeasNop(command);
        return;
    case KEY_DIST:
        measureDistance();
        bscMeasNop(command);
        return;
    case KEY_REC:
        recordCheck();
        bscMeasNop(command);
        return;
    case KEY_EDM:
    {
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        delete command;
        // Without settings services null is passed on, and startOrNotAvailable deals with it.
        command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(PROGRAM_CODE, 0) : nullptr,
                                      KEY_EDM);
        if (command != nullptr)
            command->setTarget(this);
        return;
    }
    case KEY_VIEW:
    {
        auto* open = new DlgCmdC(BacksightCheckCoordViewDlgC::DIALOG_ID);
        // The view gets the address of m_calc, so it shows the target loaded here.
        open->setOperation(new BacksightCheckCoordViewDlgC(&m_calc, m_app), DLG_OP_OPEN);
        open->setExecutor(m_app);
        delete command;
        command = open;
        return;
    }
    case KEY_SEARCH:
    case KEY_SEARCH_MODE:
        startSearch(key == KEY_SEARCH_MODE, command);
        return;
    default:
        bscMeasNop(command);
        return;
    }
}

// Handles keys that produced no command. Unknown codes leave the command null, so the key remains
// unanswered.
void BscMeasDlgC::onKey(std::int32_t code, CommandC*& command)
{
    switch (code)
    {
    case KEY_TRIGGER_1:
        measureAll();
        command = new NopCmdC();
        return;
    case KEY_TRIGGER_2:
        measureDistance();
        command = new NopCmdC();
        return;
    case KEY_USER1:
    case KEY_USER2:
    {
        UserKeyFunctionsIC* functions = UserKeyFunctionsIC::instance();
        // Without the services the function is -1, which matches neither branch below; the key
        // then only recomputes the fields.
        const std::int32_t function = functions != nullptr ? functions->getUserKeyFunction(code) : -1;
        if (function == BSCMEAS_EDM_TARGET_FUNCTION)
        {
            toggleEdmTargetMode(PROGRAM_CODE, true, false);
            if (devGetStatusOr(BSCMEAS_TRACKING, 0) == 0)
                clearDistanceMeasurement();
            m_calc.readMeasurement(0);
        }
        else if (functions != nullptr)
        {
            functions->runQuickFunction(function, PROGRAM_CODE, command);
        }
        // Either function may have changed what the differences rest on, so they are recomputed
        // even if the quick function returned a command.
        m_calc.computeDifferences();
        computeFields();
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    case KEY_SYSTEM:
    {
        // The id equals BacksightCheckApplC::FNC_DIALOG, by which the application's stop()
        // recognises this dialog and deletes it. The two must stay the same.
        auto* open = new DlgCmdC(4000);
        open->setOperation(new FncDlgC(PROGRAM_CODE, PROGRAM_CODE, BSCMEAS_CODING_SUB_ID), DLG_OP_OPEN);
        open->setExecutor(m_app);
        command = open;
        return;
    }
    default:
        return;
    }
}

void BscMeasDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        if (event != nullptr && event->getType() == UI_EVENT_MEASUREMENT)
        {
            // A measurement event is consumed here and does not reach the base.
            refreshDisplay();
            command = new NopCmdC();
            return;
        }
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    const std::int32_t code = key->getKeyCode();
    // Left and right on the list step through the targets (wrapping).
    if ((code == KEY_LEFT || code == KEY_RIGHT) && getDialogWidget() != nullptr &&
        m_app->getTargets().getCount() > 1)
    {
        // The base goes first: only if the resulting command is aimed at the target list was the
        // arrow meant for it. Elsewhere, as in an entry field, the arrow keeps its usual effect.
        UserDialogAdgC::handleEvent(event, command);
        if (command != nullptr && command->getTarget() == m_targetList)
        {
            if (code == KEY_RIGHT)
                m_app->getTargets().next();
            else
                m_app->getTargets().previous();
            // The index has moved, so source text, differences and softkey states must follow
            // before the display is used again.
            loadCurrentTarget();
            bscMeasNop(command);
            return;
        }
        // A command without a target is given this dialog, one with a target keeps it; then it
        // takes the usual route through filterCommand.
        if (command != nullptr)
            command->setTarget(command->getTarget() == nullptr ? this : command->getTarget());
        filterCommand(command);
        return;
    }
    UserDialogAdgC::handleEvent(event, command);
    if (command == nullptr)
        onKey(code, command);
}

void BscMeasDlgC::filterCommand(CommandC*& command)
{
    // Only user commands carrying this dialog's id come from its own adgets; others are left to
    // the base.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // List, height field and softkeys share m_command, so the target is what tells the sender.
    const EventHandlerC* from = command->getTarget();
    if (from == m_softkeys)
    {
        onSoftkey(m_softkeys->getPressedSoftkey(), command);
        return;
    }
    if (from == m_reflectorHeightField)
    {
        // A height the device does not accept (a result other than 0) is invalidated, so the
        // differences are not computed with a value the device does not hold.
        if (devSetSysValue(87, m_calc.m_reflectorHeight, false) != 0)
            m_calc.m_reflectorHeight = INVALID_DOUBLE;
        m_calc.computeDifferences();
        computeFields();
    }
    // Commands from the list and the height field end here, as their work is done.
    bscMeasNop(command);
}
