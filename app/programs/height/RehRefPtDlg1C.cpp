/*
 * Measures and records the reference point on a reflector, then leads on to the remote dialog in
 * mode 0. Trigger 1 and the two recording softkeys meet in recordReference(), which stores the
 * base point in RehApplC and writes the measurement; trigger 2 and the measure key only measure.
 * On leaving, deactivate() hands the ids and the base offset to the application for the dialogs
 * that follow. The second page goes through startStakeout(), which stores a height to stake out
 * and opens its dialog.
 */
#include "app/programs/height/RehRefPtDlg1C.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/MenuSupport.h"
#include "app/services/MeasuringDlgSupport.h"
#include "app/programs/height/RehApplC.h"
#include "app/programs/height/RehReflectorHoldC.h"
#include "app/programs/height/RehRefPtDlg2C.h"
#include "app/programs/height/RehRemPtDlgC.h"
#include "app/programs/height/RehStakeoutDlgC.h"
#include "app/programs/height/RemoteHeightCalcC.h"
#include "app/services/ErrNoDistanceDlgC.h"
#include "app/services/ErrPtDataInvDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSRecordRefT.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t REHREF1_CODE = RehApplC::PROGRAM_CODE;
} // namespace

RehRefPtDlg1C::RehRefPtDlg1C(RehApplC& application)
    : UserDialogAdgC(DIALOG_ID), m_app(application), m_command(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_reflectorHeight(INVALID_DOUBLE), m_horizontal(INVALID_DOUBLE), m_slope(INVALID_DOUBLE), m_hz(INVALID_DOUBLE),
      m_v(INVALID_DOUBLE), m_stakeoutHeight(INVALID_DOUBLE),
      m_stakeoutReflector(RehReflectorHoldC::read(RehReflectorHoldC::REFLECTOR_HEIGHT, VALUE_CURRENT)), m_page(0)
{
    // Fields that the operator's entry must act on get m_command, and filterCommand() tells them
    // apart by the command's target. The fields with a null command only show values.
    m_referenceField = new PointNoAdgC(5201, &m_referenceId, &m_command);
    m_reflectorField = new DistanceAdgC(5202, &m_reflectorHeight, &m_command, 0, 0.0);
    m_horizontalField = new DistanceAdgC(5203, &m_horizontal, nullptr, 0, INVALID_DOUBLE);
    m_slopeField = new DistanceAdgC(5204, &m_slope, nullptr, 0, INVALID_DOUBLE);
    m_hzField = new AngleAdgC(5205, &m_hz, nullptr, 21);
    m_vField = new AngleAdgC(5206, &m_v, nullptr, 22);
    m_stakeoutIdField = new PointNoAdgC(5301, &m_stakeoutId, &m_command);
    m_stakeoutHeightField = new DistanceAdgC(5302, &m_stakeoutHeight, nullptr, 0, INVALID_DOUBLE);
    m_stakeoutReflectorField = new DistanceAdgC(5303, &m_stakeoutReflector, &m_command, 0, 0.0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (const std::int16_t key :
         {KEY_REFLECTORLESS, KEY_EDM, KEY_MEASURE, KEY_MEASURE_RECORD, KEY_RECORD, KEY_STAKEOUT})
        m_softkeys->addSoftkey(key, &m_command);
}

RehRefPtDlg1C::~RehRefPtDlg1C()
{
    // Hidden first, while the fields that are deleted below still exist.
    hide();
    delete m_softkeys;
    delete m_stakeoutReflectorField;
    delete m_stakeoutHeightField;
    delete m_stakeoutIdField;
    delete m_vField;
    delete m_hzField;
    delete m_slopeField;
    delete m_horizontalField;
    delete m_reflectorField;
    delete m_referenceField;
}

bool RehRefPtDlg1C::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_referenceField->isUsable() &&
           m_reflectorField->isUsable() && m_softkeys->isUsable();
}

void RehRefPtDlg1C::setStakeoutTarget(const FixStringT& id, double height)
{
    m_stakeoutId = id;
    m_stakeoutHeight = height;
}

void RehRefPtDlg1C::activate()
{
    // The stake-out height is cleared at each activation while the id stays, so
    // setStakeoutTarget() has to come after activate() for startStakeout() to accept the target.
    m_stakeoutHeight = INVALID_DOUBLE;
    m_referenceId = m_app.getReferenceId();
    m_reflectorHeight = RehReflectorHoldC::read(RehReflectorHoldC::REFLECTOR_HEIGHT, VALUE_CURRENT);
    refreshDistances();
    refreshAngles();
    devMeasAngle();
    UserDialogAdgC::activate();
    m_page = 0;
    // Taking the flag also clears it, so the next activation is back on page 0 unless the flag is
    // set again. The page is selected only if the widget is a DialogWdgC; the cast gives null
    // otherwise.
    if (m_app.takeStakeoutPage())
    {
        m_page = 1;
        if (auto* widget = dynamic_cast<DialogWdgC*>(getWidget()))
            widget->selectPage(m_page);
    }
}

void RehRefPtDlg1C::deactivate()
{
    // The application carries the results on from here: RehBasePtDlgC, for one, reads the
    // reference id and base offset in its own activate(). The offset uses the reflector height and
    // system value 33 as they stand at this moment.
    m_app.setReferenceId(m_referenceId);
    m_app.setRemoteId(m_recordingId);
    m_app.setBaseOffset(RemoteHeightCalcC::baseOffsetOnReflector(
        m_reflectorHeight, RehReflectorHoldC::read(33, VALUE_CURRENT)));
    UserDialogAdgC::deactivate();
}

void RehRefPtDlg1C::refreshDistances()
{
    // One validity test covers both distances, so they are shown together or not at all.
    const bool valid = RehReflectorHoldC::distanceValid();
    m_horizontal = valid ? RehReflectorHoldC::read(32, VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
    m_slope = valid ? RehReflectorHoldC::read(31, VALUE_LAST_MEASUREMENT) : INVALID_DOUBLE;
}

void RehRefPtDlg1C::refreshAngles()
{
    m_v = RehReflectorHoldC::read(22, VALUE_CURRENT);
    m_hz = RehReflectorHoldC::read(21, VALUE_CURRENT);
}

bool RehRefPtDlg1C::recordReference(bool measure)
{
    bool recorded = false;
    // With measure set, success depends on the new measurement; without it, a distance that is
    // already valid is enough. A failed measurement opens no box here, while recording without a
    // distance opens ErrNoDistanceDlgC. The distances are refreshed in either case.
    if (measure ? runDistanceMeasurement(0) != 0 : RehReflectorHoldC::distanceValid())
    {
        m_app.storeBasePointFromCurrent();
        // Recording works on a copy of the reference id, and deactivate() passes that copy on as
        // the remote id.
        m_recordingId = m_referenceId;
        recordMeasurement(REHREF1_CODE, 0, false, m_recordingId, nullptr, true, true);
        checkDoublePointId(m_recordingId, 0, true, false);
        recorded = true;
    }
    else if (!measure)
    {
        ErrNoDistanceDlgC box;
        box.run();
    }
    refreshDistances();
    return recorded;
}

void RehRefPtDlg1C::startStakeout(CommandC*& command)
{
    // Both an id and a valid height are needed; if either is missing, the operator gets a box and
    // the dialog stays open.
    if (m_stakeoutId.isEmpty() || !isValidDouble(m_stakeoutHeight))
    {
        ErrPtDataInvDlgC box;
        box.run();
        command = new NopCmdC();
        return;
    }
    // Height and id go to the application before RehStakeoutDlgC is built from it at the end.
    m_app.setStakeoutHeight(m_stakeoutHeight);
    m_app.setStakeoutId(m_stakeoutId);
    FSRecordRefT stored;
    storeStakeoutHeight(stored, m_stakeoutId, m_stakeoutHeight, m_stakeoutReflector);
    checkDoublePointId(m_stakeoutId, 0, true, false);
    command = m_app.makeReplaceCommand(new RehStakeoutDlgC(m_app));
}

void RehRefPtDlg1C::handleEvent(EventC* event, CommandC*& command)
{
    const MeasuringEventT what = measuringEventOf(*this, event, command);
    switch (what)
    {
    case MEASURING_MEASUREMENT:
        if (command == nullptr)
        {
            refreshAngles();
            // The angles follow every such event, but the distances change only while the EDM is
            // tracking; otherwise they keep the last measurement.
            if (edmTracking())
                refreshDistances();
        }
        break;
    case MEASURING_TRIGGER_2:
        runDistanceMeasurement(0);
        refreshDistances();
        command = new NopCmdC();
        break;
    case MEASURING_TRIGGER_1:
        // The dialog changes only when the reference was recorded; after a failed measurement the
        // NopCmdC keeps this one open.
        command = recordReference(true) ? m_app.makeReplaceCommand(new RehRemPtDlgC(m_app, 0))
                                        : static_cast<CommandC*>(new NopCmdC());
        break;
    default:
        break;
    }
    measuringFinish(*this, what, command);
}

void RehRefPtDlg1C::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // Read before the delete, since the target is all that tells which field or softkey bar sent
    // the command.
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_referenceField || from == m_stakeoutIdField)
    {
        checkDoublePointId(from == m_referenceField ? m_referenceId : m_stakeoutId, 0, true, true);
    }
    else if (from == m_reflectorField)
    {
        // The new height is written before the distances and angles are read again, so the display
        // follows the entry.
        devSetSysValue(RehReflectorHoldC::REFLECTOR_HEIGHT, m_reflectorHeight, false);
        refreshDistances();
        refreshAngles();
    }
    else if (from == m_stakeoutReflectorField)
    {
        // Both reflector fields set the same system value; this is not a separate height for the
        // stake-out.
        devSetSysValue(RehReflectorHoldC::REFLECTOR_HEIGHT, m_stakeoutReflector, false);
    }
    else if (from == m_softkeys)
    {
        switch (m_softkeys->getPressedSoftkey())
        {
        case KEY_REFLECTORLESS:
            command = m_app.makeReplaceCommand(new RehRefPtDlg2C(m_app));
            break;
        case KEY_EDM:
        {
            SettingsServicesIC* settings = SettingsServicesIC::instance();
            command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(REHREF1_CODE, 0) : nullptr,
                                          KEY_EDM);
            break;
        }
        case KEY_MEASURE:
            runDistanceMeasurement(0);
            refreshDistances();
            break;
        case KEY_MEASURE_RECORD:
        case KEY_RECORD:
            // KEY_MEASURE_RECORD measures first, while KEY_RECORD uses the distance already there.
            // The remote dialog opens only if the recording took place.
            if (recordReference(m_softkeys->getPressedSoftkey() == KEY_MEASURE_RECORD))
                command = m_app.makeReplaceCommand(new RehRemPtDlgC(m_app, 0));
            break;
        case KEY_STAKEOUT:
            startStakeout(command);
            break;
        default:
            break;
        }
    }
    // Entries that lead nowhere else still end in a NopCmdC, so RehApplC does not treat the input
    // as unanswered.
    if (command == nullptr)
        command = new NopCmdC();
}
