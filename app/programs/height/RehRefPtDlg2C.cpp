/*
 * Measures and records a reference point without a reflector, keeping the reflector height at 0
 * while the dialog is active. Activation clears an old distance, starts the hold and loads the
 * reference id from the application; deactivation hands the ids and the height difference back and
 * then ends the hold. In between, handleEvent takes measurements, keys and triggers, and
 * filterCommand takes the commands of the id field and the softkeys. Both can start a measurement
 * or recordReference, and refresh then copies the system values into the members given to the
 * fields.
 */
#include "app/programs/height/RehRefPtDlg2C.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehBasePtDlgC.h"
#include "app/programs/height/RehRefPtDlg1C.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REHREF2_CODE = RehApplC::PROGRAM_CODE;
} // namespace

RehRefPtDlg2C::RehRefPtDlg2C(RehApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_clearDistance(true), m_horizontal(INVALID_DOUBLE), m_slope(INVALID_DOUBLE), m_hz(INVALID_DOUBLE),
      m_v(INVALID_DOUBLE), m_coordinates{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}
{
    // The fields are given the addresses of members, so the members must outlive them. Of the
    // value fields only the id field gets m_command; the others pass nullptr.
    m_referenceField = new PointNoAdgC(5221, &m_referenceId, &m_command);
    m_horizontalField = new DistanceAdgC(5222, &m_horizontal, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(5223, &m_slope, nullptr, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(5224, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(5225, &m_v, nullptr, 22);
    m_eastingField = new CoordinateAdgC(5227, &m_coordinates[0], nullptr, 0, INVALID_DOUBLE);
    m_northingField = new CoordinateAdgC(5228, &m_coordinates[1], nullptr, 0, INVALID_DOUBLE);
    m_heightField = new CoordinateAdgC(5226, &m_coordinates[2], nullptr, 0, INVALID_DOUBLE);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key : {KEY_BACK, KEY_EDM, KEY_MEASURE, KEY_MEASURE_RECORD, KEY_RECORD})
        m_softkeys->addSoftkey(key, &m_command);
}

RehRefPtDlg2C::~RehRefPtDlg2C()
{
    // The dialog is hidden while its fields still exist; they are then deleted in the reverse
    // order of their creation.
    hide();
    delete m_softkeys;
    delete m_heightField;
    delete m_northingField;
    delete m_eastingField;
    delete m_vField;
    delete m_hzField;
    delete m_slopeField;
    delete m_horizontalField;
    delete m_referenceField;
}

bool RehRefPtDlg2C::isUsable() const
{
    // The base class is asked first, so the && chain stops before the field pointers are used when
    // it already says no.
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_referenceField->isUsable() && m_softkeys->isUsable();
}

void RehRefPtDlg2C::activate()
{
    if (m_clearDistance)
    {
        // A distance taken on a reflector is no reflectorless reference.
        m_clearDistance = false;
        clearDistanceMeasurement();
    }
    // The hold must precede refresh, so that the values are read after the reflector height was
    // set to 0.
    m_hold.hold();
    m_referenceId = m_app.getReferenceId();
    refresh(true);
    UserDialogAdgC::activate();
}

void RehRefPtDlg2C::deactivate()
{
    m_app.setReferenceId(m_referenceId);
    m_app.setRemoteId(m_recordingId);
    // Read while the reflector height is still 0.
    m_app.setBaseOffset(RehReflectorHoldC::read(33, VALUE_CURRENT));
    m_hold.release();
    // A later activation of the same object starts by clearing the distance again.
    m_clearDistance = true;
    UserDialogAdgC::deactivate();
}

// Angles and coordinates are read on every call, the two distances only when asked for. With
// distances false the horizontal and slope distance keep their former values, even if the distance
// has since become invalid.
void RehRefPtDlg2C::refresh(bool distances)
{
    const bool valid = RehReflectorHoldC::distanceValid();
    if (distances)
    {
        m_horizontal = valid ? RehReflectorHoldC::read(32, VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
        m_slope = valid ? RehReflectorHoldC::read(31, VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    }
    m_v = RehReflectorHoldC::read(22, VALUE_CURRENT);
    m_hz = RehReflectorHoldC::read(21, VALUE_CURRENT);
    // The loop reads ids 81, 82 and 83 for i = 0, 1 and 2, which fill the easting, northing and
    // height fields in that order.
    for (int i = 0; i < 3; ++i)
        m_coordinates[i] =
            valid ? RehReflectorHoldC::read(static_cast<unsigned short>(81 + i), VALUE_CURRENT) : INVALID_DOUBLE;
}

bool RehRefPtDlg2C::recordReference(bool measure)
{
    bool recorded = false;
    // With measure set, a new distance is taken and a nonzero return lets the recording go on;
    // otherwise the distance at hand must be valid. The missing distance box belongs to the second
    // case only, so a failed measurement opens no box here.
    if (measure ? runDistanceMeasurement(0) != 0 : RehReflectorHoldC::distanceValid())
    {
        // Recording and the id check work on this copy, which leaves m_referenceId as the id of
        // the reference. deactivate later passes on both, the copy as the remote id.
        m_recordingId = m_referenceId;
        recordMeasurement(REHREF2_CODE, 0, false, m_recordingId, nullptr, true, true);
        checkDoublePointId(m_recordingId, 0, true, false);
        recorded = true;
    }
    else if (!measure)
    {
        ErrNoDistanceDlgC box;
        box.run();
    }
    refresh(true);
    return recorded;
}

void RehRefPtDlg2C::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        if (command == nullptr)
        {
            // Distances are reread on a measurement event only while the EDM is tracking;
            // otherwise just angles and coordinates follow.
            refresh(edmTracking());
        }
        break;
    case MEASURING_KEY:
        if (KeyEvtC::fromEvent(event)->getKeyCode() == KEY_ESC)
            command = m_app.makeReplaceCommand(new RehRefPtDlg1C(m_app));
        break;
    case MEASURING_TRIGGER_2:
        runDistanceMeasurement(0);
        refresh(true);
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        // Recorded here, the operator stays to check the reference.
        recordReference(true);
        command = new NopCmdC();
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RehRefPtDlg2C::filterCommand(CommandC*& command)
{
    // The null test has to come first because the other two use the pointer. Anything not carrying
    // this dialog's id is left to the base class.
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target is fetched before the delete, since the command can't be asked afterwards.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_referenceField)
    {
        checkDoublePointId(m_referenceId, 0, true, true);
    }
    else if (from == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case KEY_BACK:
            command = m_app.makeReplaceCommand(new RehRefPtDlg1C(m_app));
            break;
        case KEY_EDM:
        {
            SettingsServicesIC* settings = SettingsServicesIC::instance();
            // Without settings services a null application is passed on, and startOrNotAvailable
            // supplies the command for that case too.
            command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(REHREF2_CODE, 0) : nullptr,
                                          KEY_EDM);
            break;
        }
        case KEY_MEASURE:
            runDistanceMeasurement(0);
            refresh(true);
            break;
        case KEY_MEASURE_RECORD:
        case KEY_RECORD:
            // KEY_MEASURE_RECORD takes a new distance first, KEY_RECORD uses the one at hand. The
            // base point dialog follows only on success; otherwise this dialog stays open.
            if (recordReference(m_softkeys->getPressedSoftkey() == KEY_MEASURE_RECORD))
                command = m_app.makeReplaceCommand(new RehBasePtDlgC(m_app));
            break;
        default:
            break;
        }
    }
    // The original command is deleted by now, so the branches that open nothing hand back an empty
    // command instead of null.
    if (command == nullptr)
        command = new NopCmdC();
}
