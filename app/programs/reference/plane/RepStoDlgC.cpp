/*
 * Runs the stake-out dialog around one cycle: refresh reads the foot point and the instrument into
 * members, passes them through computeRepStakeout and puts the results back into members whose
 * addresses the fields hold. Measurement events arrive through handleEvent, softkeys and edited
 * fields through filterCommand, and both lead to the same measure and record methods. storeResult
 * writes what the last refresh left in the members, so a new measurement has to be refreshed
 * before it is recorded. A flag that starts set and is cleared by the first measurement started
 * here decides whether the whole distance or the remainder is shown.
 */
#include "app/programs/reference/plane/RepStoDlgC.h"

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/displays/StakeoutGraphAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/programs/reference/plane/RepRecords.h"
#include "app/services/InfoRs232DlgC.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short REPSTO_REFLECTOR = 87;
constexpr unsigned short REPSTO_INSTRUMENT = 88;
constexpr unsigned short REPSTO_FACE = 121;
constexpr unsigned short REPSTO_HEIGHT_PPM = 523;
constexpr unsigned short REPSTO_PROJECTION_PPM = 524;
// The order is easting, northing, height; refresh relies on it when it takes index 2 as the
// measured height and indexes 0 and 1 as the station's plan position.
constexpr unsigned short REPSTO_MEASURED[3] = {81, 82, 83};
constexpr unsigned short REPSTO_STATION[3] = {84, 85, 86};
constexpr std::int16_t REPSTO_BUSY = 21;
// The EDM softkey's label names the settings when they are not available.
constexpr TEXT_ID REPSTO_EDM_NAME = RepStoDlgC::KEY_EDM;
} // namespace

// The adgets and the graph receive addresses of members, so those members must stay in place for
// as long as the children exist. The face flag starts at 1, the same value a status of 0 gives, so
// an unreadable status at the first activation still leaves a usable flag.
RepStoDlgC::RepStoDlgC(RefPlaneStateT* state)
    : UserDialogAdgC(DIALOG_ID), m_reflectorHeight(INVALID_DOUBLE), m_instrumentHeight(INVALID_DOUBLE),
      m_angleToTurn(INVALID_DOUBLE), m_distanceToGo(INVALID_DOUBLE), m_distanceDifference(INVALID_DOUBLE),
      m_heightDifference(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_horizontalDistance(INVALID_DOUBLE), m_ppmHeight(INVALID_DOUBLE), m_ppmProjection(INVALID_DOUBLE),
      m_azimuth(INVALID_DOUBLE), m_reducedDistance(INVALID_DOUBLE), m_targetDistance(INVALID_DOUBLE),
      m_station{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_target{INVALID_DOUBLE, INVALID_DOUBLE, 0.0},
      m_measured{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_face(1), m_noDistance(1), m_state(state),
      m_command(CMD_KIND_USER, 0)
{
    // The three input fields share m_command, which is how filterCommand recognises their changes.
    // The angle, distance and height difference fields get no command because they just show
    // results.
    m_idField = new PointNoAdgC(POINT_ID, &m_pointId, &m_command);
    m_reflectorField = new DistanceAdgC(REFLECTOR_HEIGHT, &m_reflectorHeight, &m_command, 0, 0.0);
    m_targetHeightField = new CoordinateAdgC(TARGET_HEIGHT, &m_target[2], &m_command, 0, INVALID_DOUBLE);
    m_angleField = new AngleDifferenceAdgC(ANGLE_TO_TURN, &m_angleToTurn, nullptr, 0);
    m_distanceField = new DistanceAdgC(DISTANCE_TO_GO, &m_distanceToGo, nullptr, 0, INVALID_DOUBLE);
    m_heightField = new DistanceAdgC(HEIGHT_DIFFERENCE, &m_heightDifference, nullptr, 0, INVALID_DOUBLE);
    m_graph = new StakeoutGraphAdgC(GRAPH);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The loop relies on the softkey ids being consecutive, 15699 to 15702. A key numbered outside
    // that range would not be added.
    for (std::int16_t key = KEY_MEASURE_RECORD; key <= KEY_RECORD; ++key)
        m_softkeys->addSoftkey(key, &m_command);
    StakeoutGraphDataT& graph = m_graph->getData();
    graph.bindTriple1(&m_station[0], &m_station[1], &m_station[2]);
    graph.bindTriple2(&m_target[0], &m_target[1], &m_target[2]);
    graph.bindTriple3(&m_measured[0], &m_measured[1], &m_measured[2]);
    graph.bindSingle1(&m_hz);
    graph.bindSingle3(&m_v);
    // The distance to go counts from a distance measured here.
    clearDistanceMeasurement();
}

RepStoDlgC::~RepStoDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    // The graph data holds addresses of this dialog's arrays and angles, so the binding is dropped
    // while both sides still exist.
    m_graph->getData().unbind();
    delete m_softkeys;
    delete m_graph;
    delete m_heightField;
    delete m_distanceField;
    delete m_angleField;
    delete m_targetHeightField;
    delete m_reflectorField;
    delete m_idField;
}

bool RepStoDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_reflectorField->isUsable() &&
           m_targetHeightField->isUsable() && m_angleField->isUsable() && m_distanceField->isUsable() &&
           m_heightField->isUsable() && m_graph->isUsable() && m_softkeys->isUsable();
}

// The reflector height and both ppm values are read here and not in refresh, which works with the
// values held in the members.
void RepStoDlgC::activate()
{
    setNextFreePointId(m_pointId, 0, false);
    m_reflectorHeight = devGetSysValueOr(REPSTO_REFLECTOR, INVALID_DOUBLE);
    m_ppmHeight = devGetSysValueOr(REPSTO_HEIGHT_PPM, INVALID_DOUBLE);
    m_ppmProjection = devGetSysValueOr(REPSTO_PROJECTION_PPM, INVALID_DOUBLE);
    // The face the circle was oriented in; another value leaves the flag.
    const short face = devGetStatusOr(REPSTO_FACE, -1);
    // The flag is the inverse of the status, as computeRepStakeout expects: with flag 1 a vertical
    // angle above pi means the other face. A failed read gives -1, matches neither branch and
    // keeps the earlier flag.
    if (face == 0)
        m_face = 1;
    else if (face == 1)
        m_face = 0;
    // The results are computed before the base class activates the dialog, so the bound fields
    // already have values by then.
    refresh();
    devMeasAngle();
    UserDialogAdgC::activate();
}

void RepStoDlgC::refresh()
{
    m_target[0] = m_state->foot.easting;
    m_target[1] = m_state->foot.northing;
    m_target[2] = m_state->foot.height;
    m_hz = getCurrentValueRetried(21);
    m_v = getCurrentValueRetried(22);
    m_horizontalDistance = getCurrentValueRetried(32);
    for (int i = 0; i < 3; ++i)
        m_measured[i] = getCurrentValueRetried(REPSTO_MEASURED[i]);
    for (int i = 0; i < 3; ++i)
        m_station[i] = getCurrentValueRetried(REPSTO_STATION[i]);
    m_instrumentHeight = devGetSysValueOr(REPSTO_INSTRUMENT, INVALID_DOUBLE);

    RepStakeoutInputT in{};
    in.stationEasting = m_station[0];
    in.stationNorthing = m_station[1];
    in.targetEasting = m_target[0];
    in.targetNorthing = m_target[1];
    in.targetHeight = m_target[2];
    in.measuredHeight = m_measured[2];
    in.hz = m_hz;
    in.v = m_v;
    in.horizontalDistance = m_horizontalDistance;
    in.ppmHeight = m_ppmHeight;
    in.ppmProjection = m_ppmProjection;
    in.face = m_face;
    // While this is set, the calculation returns the full distance from station to target instead
    // of the difference to the measured distance.
    in.noDistanceYet = m_noDistance != 0;
    const RepStakeoutResultT out = computeRepStakeout(in);
    m_azimuth = out.azimuth;
    m_reducedDistance = out.reducedDistance;
    m_targetDistance = out.targetDistance;
    m_angleToTurn = out.angleToTurn;
    m_heightDifference = out.heightDifference;
    // The graph works on the bound station, target, measured point and angles, so it has to follow
    // the reads above. The distance members are not bound to it and can be set afterwards.
    m_graph->computeGraph();
    // Before a distance of its own the difference is the whole way.
    m_distanceDifference = out.distanceToGo;
    // Both members carry the same number: this one feeds the display field, the other goes into
    // the stored record.
    m_distanceToGo = out.distanceToGo;
}

std::int32_t RepStoDlgC::storeResult()
{
    char id[POINT_ID_BUFFER_SIZE] = {};
    // If the conversion fails, the record is stored with an empty id instead of a partly converted
    // one. The terminator below also cuts the id at its maximum length.
    if (!m_pointId.toNarrow(id, sizeof id))
        id[0] = '\0';
    id[POINT_ID_MAX_LENGTH] = '\0';
    RepStoreT stored = REP_STORE_FAILED;
    {
        // The inner block limits the life of the busy display to the store call, so it is gone
        // before the beep and before record opens a box.
        BusyStateAdgC busy(REPSTO_BUSY);
        busy.show();
        stored = storeRefPlaneStakeout(id, m_target[2], m_reflectorHeight, m_distanceDifference, m_heightDifference,
                                       m_angleToTurn);
    }
    if (stored == REP_STORE_FAILED)
        return 0;
    if (stored == REP_STORE_SERIAL)
        return 2;
    devBeepLong();
    return 1;
}

void RepStoDlgC::record()
{
    // A result of 0 opens no further box here.
    const std::int32_t stored = storeResult();
    if (stored == 2)
    {
        // Nothing went into the job, and nothing was sent: say so rather
        // than report a record.
        InfoRs232DlgC box;
        box.run();
    }
    else if (stored == 1)
    {
        RepMsgRecDlgC box;
        box.run();
    }
}

void RepStoDlgC::measure()
{
    // Cleared before the measurement runs, so a refresh triggered while measuring already shows
    // the remainder. With 50.000 to the target and 48.200 reduced distance, the field changes from
    // 50.000 to 1.800.
    m_noDistance = 0;
    runDistanceMeasurement(RefPlaneStateT::PROGRAM_CODE);
    refresh();
}

void RepStoDlgC::measureAndRecord()
{
    m_noDistance = 0;
    // Only a result of 1 leads to a record. The refresh before record brings the new measurement
    // into the members that storeResult writes; the one at the end runs on either path.
    if (runDistanceMeasurement(RefPlaneStateT::PROGRAM_CODE) == 1)
    {
        refresh();
        record();
    }
    refresh();
}

void RepStoDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // The classification may already put a command in place. For a measurement such a command is
    // passed up without a refresh, and measuringFinish is skipped in that case as well.
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        // The answer to a measurement goes up as it is.
        if (command == nullptr)
        {
            refresh();
            command = new NopCmdC();
        }
        return;
    // Trigger 2 does the same as the distance softkey, trigger 1 the same as measure and record.
    case MEASURING_TRIGGER_2:
        measure();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        measureAndRecord();
        command = new NopCmdC();
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RepStoDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The sender is read before the command is deleted. The pointer is used for comparison only,
    // to tell the fields and the softkey bar apart.
    const EventHandlerC* from = command->getTarget();
    delete command;
    command = new NopCmdC();
    if (from == m_reflectorField)
    {
        // The edited height goes to the instrument first, so the values that refresh reads back
        // are requested after the change.
        devSetSysValue(REPSTO_REFLECTOR, m_reflectorHeight, false);
        refresh();
        return;
    }
    if (from == m_targetHeightField)
    {
        refresh();
        return;
    }
    // A change of the point id stops here: nothing depends on it until storeResult reads
    // m_pointId.
    if (from != m_softkeys)
        return;
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_MEASURE_RECORD:
        measureAndRecord();
        break;
    case KEY_DISTANCE:
        measure();
        break;
    case KEY_RECORD:
        record();
        break;
    case KEY_EDM:
    {
        // The placeholder command set above is released because the settings application's command
        // takes its place. Without a settings service a null pointer is passed on, together with
        // the name for the message.
        delete command;
        SettingsServicesIC* settings = SettingsServicesIC::instance();
        command = startOrNotAvailable(
            settings != nullptr ? settings->createEdmSetupAppl(RefPlaneStateT::PROGRAM_CODE, 0) : nullptr, REPSTO_EDM_NAME);
        break;
    }
    default:
        break;
    }
}
