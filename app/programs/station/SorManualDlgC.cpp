/*
 * Sets the orientation from a direction entered by hand and keeps the shown Hz in step with the
 * telescope. enterHz fixes m_hzOffset as the difference between reading and entry, and turnedHz
 * takes it off each later reading. KEY_SET and a confirmed KEY_HZ0 both end in
 * setManualOrientation, which writes to the job first and turns the circle last. The flag
 * manualHzPending in the shared data tells whether the entry still needs its target and
 * measurement records.
 */
#include "app/programs/station/SorManualDlgC.h"

#include <cmath>
#include <numbers>

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/services/ConfirmHz0DlgC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecordQueries.h"
#include "app/services/MeasurementWrappers.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double SORMANUAL_TWO_PI = 2.0 * std::numbers::pi;

void sorManualText(unsigned short id, FixStringT& text)
{
    char buffer[DEV_SYS_TEXT_SIZE] = {};
    // A text that cannot be read counts as empty, so the dialog opens without a target id or code.
    if (devGetSysAscii(id, buffer) != 0)
        buffer[0] = '\0';
    text.assignNarrow(buffer);
}

void sorManualNarrow(const FixStringT& text, char (&buffer)[SOR_CoordPointC::TEXT_SIZE])
{
    if (!text.toNarrow(buffer, sizeof buffer))
        buffer[0] = '\0';
    // Limits the text to 16 characters, whatever the conversion delivered.
    buffer[16] = '\0';
}
}  // namespace

SorManualDlgC::SorManualDlgC(SetOrientationDataT* data)
    : MeasureDlgC(DIALOG_ID), m_hzToSet(INVALID_DOUBLE), m_hzOffset(INVALID_DOUBLE), m_data(data), m_result(0),
      m_closeCommand(DIALOG_ID)
{
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    sorManualText(72, m_targetId);
    sorManualText(73, m_targetCode);
    // The Hz field sends the user command and the softkeys the close command; filterCommand tells
    // them apart by kind. The offset field has no command, so it triggers nothing.
    m_hzToSetField = new AngleAdgC(HZ_TO_SET_FIELD, &m_hzToSet, &m_userCommand, 21);
    m_offsetField = new AngleDifferenceAdgC(OFFSET_FIELD, &m_hzOffset, nullptr, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {KEY_HZ0, KEY_BACK, KEY_SET})
        m_softkeys->addSoftkey(key, &m_closeCommand);
    refreshValues(false);
    m_hzOffset = 0.0;
    m_hzToSet = m_hz;
    // Entering the instrument's own reading makes the dialog start with the direction it points in
    // now.
    enterHz(m_hz);
    if (m_data != nullptr)
        m_data->manualHzPending = 0;
}

SorManualDlgC::~SorManualDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_offsetField;
    delete m_hzToSetField;
}

double SorManualDlgC::turnedHz() const
{
    // If either part is invalid the result is too; the subtraction would otherwise hide the mark
    // in a plausible angle.
    if (!(m_hz < INVALID_DOUBLE) || !(m_hzOffset < INVALID_DOUBLE))
        return INVALID_DOUBLE;
    // With a reading of 1.0 entered as 0, the offset is 1.0. Turning the telescope to 0.4 gives
    // -0.6, and the added turn makes that 5.683. One turn is enough for differences down to -2 pi.
    return std::fmod(m_hz - m_hzOffset + SORMANUAL_TWO_PI, SORMANUAL_TWO_PI);
}

void SorManualDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_MEASUREMENT)
    {
        MeasureDlgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
    {
        const KeyEvtC* key = KeyEvtC::fromEvent(event);
        const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
        // Keys 23 to 27 have no use here unless the next handler made a command of them: they
        // sound the alarm and end as a no-op.
        if (command == nullptr && code >= 23 && code <= 27)
        {
            devBeepAlarm();
            command = new NopCmdC();
        }
    }
    else
    {
        followTelescope(event, command);
    }
    // Only commands without a sender are addressed to the dialog; filterCommand recognises the
    // softkeys and the Hz field by their target.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SorManualDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr)
    {
        MeasureDlgC::filterCommand(command);
        return;
    }
    if (command->getKind() == CMD_KIND_DLG)
    {
        if (command->getValue() == DIALOG_ID && command->getTarget() == m_softkeys)
            onSoftkey(command);
        // Dialog commands end here even if they are not from the softkeys, and are passed on
        // unchanged without the base class filter.
        return;
    }
    if (command->getKind() == CMD_KIND_USER && command->getValue() == DIALOG_ID &&
        command->getTarget() == m_hzToSetField)
    {
        // If the compensator is out of range the offset stays as it was, and the next turnedHz
        // replaces the typed value. The dialog remains open either way.
        if (checkCompensatorInRange(true) != 0)
            enterHz(m_hzToSet);
        delete command;
        command = new NopCmdC();
        return;
    }
    MeasureDlgC::filterCommand(command);
}

bool SorManualDlgC::isUsable() const
{
    return MeasureDlgC::isUsable() && getKind() == KIND;
}

void SorManualDlgC::activate()
{
    MeasureDlgC::activate();
    // Worked out after the base class has activated, so that it rests on m_hz as it stands then.
    m_hzToSet = turnedHz();
}

void SorManualDlgC::deactivate()
{
    MeasureDlgC::deactivate();
}

void SorManualDlgC::onSoftkey(CommandC*& command)
{
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_HZ0:
        // The dialog stays open after this key, even when the orientation was set; only KEY_BACK
        // and a successful KEY_SET let the close command through.
        setHzZero();
        delete command;
        command = new NopCmdC();
        return;
    case KEY_BACK:
        m_result = RESULT_BACK;
        command->setTarget(this);
        return;
    case KEY_SET:
        if (setManualOrientation())
        {
            m_result = RESULT_SET;
            command->setTarget(this);
        }
        else
        {
            delete command;
            command = new NopCmdC();
        }
        return;
    default:
        return;
    }
}

void SorManualDlgC::enterHz(double value)
{
    devMeasAngle();
    fillMeasurement(nullptr);
    // A reading of 2.0 entered as 0.5 gives an offset of 1.5, and turnedHz returns 0.5 again until
    // the telescope moves.
    m_hzOffset = m_hz < INVALID_DOUBLE ? m_hz - value : INVALID_DOUBLE;
    m_hzToSet = turnedHz();
    if (m_data != nullptr)
    {
        // A new entry needs new records, and the orientation applied before no longer matches it.
        m_data->manualHzPending = 1;
        m_data->manualOrientationApplied = 0;
    }
}

void SorManualDlgC::followTelescope(EventC* event, CommandC*& command)
{
    onMeasurementEvent(event, command);
    // The offset is left alone here, so the shown direction changes by as much as the telescope
    // turns.
    m_hzToSet = turnedHz();
}

void SorManualDlgC::setHzZero()
{
    if (checkCompensatorInRange(true) == 0)
        return;
    int answer = 0;
    {
        ConfirmHz0DlgC box;
        answer = box.run();
    }
    if (answer != 1)
        return;
    // This raises manualHzPending, so the call below also records the target and its measurement.
    enterHz(0.0);
    if (m_data != nullptr)
        m_data->faceOneFlag = isFaceOne(m_v) ? 1 : 0;
    setManualOrientation();
}

bool SorManualDlgC::setManualOrientation()
{
    if (m_data == nullptr || checkCompensatorInRange(true) == 0)
        return false;
    devMeasAngle();
    fillMeasurement(nullptr);
    // The angles are measured again at the key press, so the face and direction stored belong to
    // this moment and not to the time of entry.
    readAngles();
    m_data->faceOneFlag = isFaceOne(m_v) ? 1 : 0;
    m_hzToSet = turnedHz();
    // Checked before the transaction opens, so a missing angle changes neither the job nor the
    // instrument.
    if (!(m_hzToSet < INVALID_DOUBLE))
        return false;
    char id[SOR_CoordPointC::TEXT_SIZE] = {};
    char code[SOR_CoordPointC::TEXT_SIZE] = {};
    sorManualNarrow(m_targetId, id);
    sorManualNarrow(m_targetCode, code);
    // The target point, its measurement and the orientation result of this
    // key press reach the job together or not at all, and the orientation is
    // set in the instrument only once they are there: a failed write shows
    // the memory box and leaves the circle, the target in force and the
    // pending entry as they were.
    char oldTarget[DEV_SYS_TEXT_SIZE] = {};
    char oldCode[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(72, oldTarget) != 0)
        oldTarget[0] = '\0';
    if (devGetSysAscii(73, oldCode) != 0)
        oldCode[0] = '\0';
    // The transaction covers only the job. The target texts, the face status and the coordinates
    // change before the commit, so their old values are kept here for putting back by hand.
    const short oldFace = devGetStatusOr(121, 0);
    double oldEasting = INVALID_DOUBLE;
    double oldNorthing = INVALID_DOUBLE;
    double oldHeight = INVALID_DOUBLE;
    readTempCoordinates(oldEasting, oldNorthing, oldHeight);
    // The flag in the data is cleared only after success, so a failed press can be repeated with
    // all its records.
    const bool pending = m_data->manualHzPending != 0;
    bool stored = true;
    {
        // The block ends the transaction before the old values are put back or the circle is set.
        FSWriteTransactionC whole(m_data->jobName, {FS_CONTENT_MEASUREMENT});
        // The first press after an entry writes target, measurement and result. A further press
        // without a new entry measures the angles again and adds only a result.
        if (pending)
        {
            setCircleFaceStatus(m_data->faceOneFlag);
            publishTargetValues(id, code, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE);
            stored = storeManualTargetPoint(id, code, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                                            m_data->jobName, m_data->applicationCode) &&
                     recordManualMeasurement();
        }
        else
        {
            devMeasAngle();
            readAngles();
        }
        m_hzOffset = std::fabs(m_hzOffset);
        // The chain stops at the first failure, so the commit is reached only when each record
        // needed was written.
        stored = stored &&
                 storeManualOrientationResult(id, m_hzToSet, 1, m_data->faceOneFlag, 1, m_hzOffset, INVALID_DOUBLE,
                                              m_data->jobName, m_data->applicationCode) &&
                 whole.commit();
    }
    if (!stored)
    {
        devSetSysAscii(72, oldTarget);
        devSetSysAscii(73, oldCode);
        devSetStatus(121, oldFace);
        storeTempCoordinates(oldEasting, oldNorthing, oldHeight);
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    if (pending)
    {
        m_data->manualHzPending = 0;
        m_data->manualOrientationApplied = 0;
    }
    applyManualOrientation(id, m_hzToSet, m_data->faceOneFlag);
    m_data->manualOrientationApplied = 1;
    return true;
}

bool SorManualDlgC::recordManualMeasurement()
{
    char id[SOR_CoordPointC::TEXT_SIZE] = {};
    sorManualNarrow(m_targetId, id);
    FSMeasurementC record;
    record.setPointId(id);
    fillMeasurement(&record);
    fillConditions(&record);
    m_hzToSet = turnedHz();
    // Set after fillMeasurement, so the record holds the turned direction whatever that call put
    // there.
    record.setHz(m_hzToSet);
    sorRecordHeader(record, m_data->jobName, m_data->applicationCode);
    // When recording goes to the serial line nothing is stored here, yet true is returned so that
    // the caller goes on to the orientation result.
    if (isRecordingToSerial())
        return true;
    return record.store();
}
