/*
 * Keeps the values of the current measurement for a measuring dialog and carries out its measure,
 * record and settings keys. A key goes through onMeasuringKey to one of the operations, which
 * leaves in the caller's command either a Nop or the command to run next. Recording has two
 * halves: recordCurrent stores the measurement and remembers the previous point id, and
 * endRecording must follow once the outcome of the transaction is known. A value that could not be
 * read is INVALID_DOUBLE.
 */
#include "app/programs/traverse/traverse/CommonBaseMeasDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/DialogWidgetIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/menus/EdmTargetToggle.h"
#include "app/menus/FncDlgC.h"
#include "app/menus/MenuSupport.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/traverse/traverse/TraPointC.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/TableMsgBoxC.h"

namespace
{
constexpr unsigned short TRAMEAS_DISTANCE_MEASURED = 160;
constexpr unsigned short TRAMEAS_TRACKING = 167;
constexpr unsigned short TRAMEAS_POINT_ID_LOCKED = 185;
constexpr std::int16_t TRAMEAS_NO_DISTANCE_BOX = 17160;
// The EDM softkey (D + 44) names the settings in the "not available" box.
constexpr std::int16_t TRAMEAS_EDM_KEY = 44;

// Passes on the internal value and drops the display one; a result other than 1 becomes
// INVALID_DOUBLE, so callers need no status of their own.
double traMeasRead(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 1 ? value : INVALID_DOUBLE;
}
} // namespace

bool traIsDistanceMeasured()
{
    return devGetStatusOr(TRAMEAS_DISTANCE_MEASURED, 0) == 1;
}

void traReplaceByNop(CommandC*& command)
{
    // The caller's own pointer is replaced, so the old command must not be used afterwards; a null
    // one is fine, since deleting null does nothing.
    delete command;
    command = new NopCmdC();
}

CommonBaseMeasDlgC::CommonBaseMeasDlgC(std::int16_t dialogId)
    : CodingDlgC(dialogId, dialogId, false), m_reflectorHeight(INVALID_DOUBLE), m_hz(INVALID_DOUBLE),
      m_v(INVALID_DOUBLE), m_horizontalDistance(INVALID_DOUBLE), m_slopeDistance(INVALID_DOUBLE),
      m_heightDifference(INVALID_DOUBLE), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE),
      m_height(INVALID_DOUBLE), m_recorded(false), m_distanceRequired(true), m_firstActivation(true),
      m_application(nullptr)
{
}

void CommonBaseMeasDlgC::lock(AdgetC& adget)
{
    adget.setStateFlag(true);
    adget.setSecondFlag(true);
}

bool CommonBaseMeasDlgC::isLocked(const AdgetC& adget)
{
    // Only the second flag counts: a field with just the state flag set is not taken as locked.
    return adget.getSecondFlag();
}

void CommonBaseMeasDlgC::focusOpenField(AdgetC& point, AdgetC& height)
{
    if (!isLocked(point))
        return;
    if (!isLocked(height))
    {
        focusById(height.getId());
        return;
    }
    // The page got its focus before the locking: a locked field keeping it
    // would look open for entry.
    DialogWidgetIC* widget = getDialogWidget();
    if (widget != nullptr && (widget->isFocusedChild(point) || widget->isFocusedChild(height)))
        widget->moveFocus(0, 1); // in the ENTER order, to none when none is open
}

void CommonBaseMeasDlgC::activate()
{
    devMeasAngle();
    // Nothing in this class clears the mark. Until clearFirstActivation is called, each activation
    // fetches the point id and reflector height again, over what was entered.
    if (m_firstActivation)
    {
        traSetNextFreePointId(m_pointId);
        traReadReflectorHeight(m_reflectorHeight);
    }
    refresh();
}

void CommonBaseMeasDlgC::readMeasuredValues()
{
    m_v = traMeasRead(22);
    m_hz = traMeasRead(21);
    if (traIsDistanceMeasured())
    {
        m_slopeDistance = traMeasRead(31);
        m_horizontalDistance = traMeasRead(32);
        m_heightDifference = traMeasRead(33);
        m_easting = traMeasRead(81);
        m_northing = traMeasRead(82);
        m_height = traMeasRead(83);
        return;
    }
    // Without a distance the six values that depend on it are reset together, so those of an
    // earlier target cannot be shown beside the new angles.
    m_slopeDistance = m_horizontalDistance = m_heightDifference = INVALID_DOUBLE;
    m_easting = m_northing = m_height = INVALID_DOUBLE;
}

void CommonBaseMeasDlgC::measureDistance(CommandC*& command)
{
    traReplaceByNop(command);
    // The result is not looked at: the values are read and the hook is called after a failed
    // measurement too, so an override of onDistanceMeasured has to check for a distance itself.
    runDistanceMeasurement(PROGRAM_CODE);
    readMeasuredValues();
    onDistanceMeasured();
}

bool CommonBaseMeasDlgC::recordCurrent()
{
    // The recording service reports nothing: a new newest measurement is
    // what tells that one was stored (a full memory stores none).
    const FSRecordRefT before = findLastMeasurementRef();
    // Must be taken before the recording call, which is handed m_pointId itself; endRecording puts
    // this copy back after a rollback.
    m_pointIdBefore.assign(m_pointId);
    m_recordPending = true;
    recordMeasurement(PROGRAM_CODE, 0, false, m_pointId, getManager(), traIsDistanceMeasured(), true);
    const FSRecordRefT after = findLastMeasurementRef();
    // With key 41 before and 42 after, a measurement was stored; 41 both times means none was. In
    // a job without an earlier measurement, a valid reference afterwards is enough.
    return after.isValid() && !(before.isValid() && before.key == after.key);
}

void CommonBaseMeasDlgC::endRecording(bool committed)
{
    // The mark lets one recordCurrent be settled once; a second call, or one without a recording,
    // changes nothing.
    if (!m_recordPending)
        return;
    m_recordPending = false;
    if (!committed)
    {
        m_pointId.assign(m_pointIdBefore);
        return;
    }
    if (devGetStatusOr(TRAMEAS_POINT_ID_LOCKED, 0) == 0)
        traUsePointId(m_pointId, true, false);
    if (devGetStatusOr(TRAMEAS_TRACKING, 0) == 0)
        clearDistanceMeasurement();
}

void CommonBaseMeasDlgC::measureAndRecord(CommandC*& command)
{
    // The Nop goes in before the check, because the check is handed the same command and may put
    // its own there; replacing it later would delete that one.
    traReplaceByNop(command);
    if (checkMandatoryAttributes(this, command) != 1)
        return;
    if (runDistanceMeasurement(PROGRAM_CODE) != 1)
    {
        m_recorded = false;
    }
    else
    {
        readMeasuredValues();
        m_recorded = recordCurrent();
    }
    // Read on both paths, so the fields match the state after the attempt, whether the measurement
    // failed or the record was made.
    readMeasuredValues();
}

void CommonBaseMeasDlgC::recordOnly(CommandC*& command)
{
    traReplaceByNop(command);
    // The compensator is checked only once the attributes have passed.
    if (checkMandatoryAttributes(this, command) != 1 || checkCompensatorInRange(true) != 1)
        return;
    // When no distance is required, angles alone may be recorded; recordCurrent then tells the
    // service that no distance was measured.
    if (!traIsDistanceMeasured() && m_distanceRequired)
    {
        devBeepAlarm();
        TableMsgBoxC box(traverseMsgBoxTable().get(TRAMEAS_NO_DISTANCE_BOX));
        box.run();
        m_recorded = false;
    }
    else
    {
        m_recorded = recordCurrent();
    }
    readMeasuredValues();
}

void CommonBaseMeasDlgC::openEdmSettings(CommandC*& command)
{
    SettingsServicesIC* settings = SettingsServicesIC::instance();
    // The old command goes first, as the pointer is overwritten next. Without settings services a
    // null application is passed, and the text id names the softkey: dialog 17000 would give
    // 17044.
    delete command;
    command = startOrNotAvailable(settings != nullptr ? settings->createEdmSetupAppl(PROGRAM_CODE, 0) : nullptr,
                                  static_cast<TEXT_ID>(getId() + TRAMEAS_EDM_KEY));
}

void CommonBaseMeasDlgC::onUserKey(std::int32_t key, CommandC*& command)
{
    const std::int32_t function = getUserKeyFunction(key);
    // A function of 0 means the key has none assigned; it then switches the EDM target mode
    // instead.
    if (function != 0)
    {
        runQuickFunction(function, PROGRAM_CODE, command);
        // A quick function may leave no command; the caller still gets one.
        if (command == nullptr)
            command = new NopCmdC();
        return;
    }
    toggleEdmTargetMode(PROGRAM_CODE, true, false);
    refreshDisplay();
    traReplaceByNop(command);
}

void CommonBaseMeasDlgC::onMeasurementEvent(EventC*, CommandC*& command)
{
    readMeasuredValues();
    if (command == nullptr)
        command = new NopCmdC();
}

bool CommonBaseMeasDlgC::onMeasuringKey(std::int32_t code, CommandC*& command, std::uint8_t fncCaller,
                                        std::uint8_t fncSubId)
{
    // False leaves the command untouched, so the derived dialog can handle the key itself.
    switch (code)
    {
    case KEY_USER1:
    case KEY_USER2:
        onUserKey(code, command);
        return true;
    case KEY_TRIGGER_2:
        measureDistance(command);
        return true;
    case KEY_TRIGGER_1:
        measureAndRecord(command);
        return true;
    case KEY_SYSTEM:
    {
        auto* open = new DlgCmdC(TraverseApplC::FNC_DIALOG);
        open->setOperation(new FncDlgC(PROGRAM_CODE, fncCaller, fncSubId), DLG_OP_OPEN);
        // The application runs the opened menu, so setApplication must have been called before
        // this key arrives.
        open->setExecutor(getApplication());
        command = open;
        return true;
    }
    default:
        return false;
    }
}
