/*
 * Runs the results page of the set orientation and turns a softkey or ESC into a result code plus
 * a command that closes the dialog. Keys go to the next handler first, then to onKey(), and the
 * resulting command passes through filterCommand(), which sends the bar's closing command to
 * onSoftkey(). There m_result is set before the command is aimed at the dialog. A refused key or a
 * failed store becomes a NopCmdC instead, and the dialog stays.
 */
#include "app/programs/station/SorResultsDlgC.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/SetOrientationDataT.h"
#include "app/programs/station/SorExitMsgBoxC.h"
#include "app/services/IntMemoryFullDlgC.h"

namespace
{
// Keys 23 to 27 (user keys, measure, FNC) are refused here.
bool sorResultsRefusedKey(std::int32_t code)
{
    return code >= 23 && code <= 27;
}
}  // namespace

SorResultsDlgC::SorResultsDlgC(SetOrientationDataT* data)
    : UserDialogAdgC(DIALOG_ID), m_data(data), m_result(0), m_closeCommand(DIALOG_ID)
{
    // The softkeys' copies take the bar as their target; a closing copy gets
    // the dialog.
    m_closeCommand.setOperation(nullptr, DLG_OP_CLOSE);
    m_countField = new StringAdgC(COUNT_FIELD, &m_countText, nullptr);
    m_stationField = new PointNoAdgC(STATION_FIELD, &m_stationId, nullptr);
    // The fields get addresses inside the data, so the data must outlive the dialog. Without data
    // they get null, and isUsable() answers false.
    m_orientationField = new AngleAdgC(ORIENTATION_FIELD, data != nullptr ? &data->orientation : nullptr, nullptr, 0);
    m_deviationField =
        new AngleDifferenceAdgC(DEVIATION_FIELD, data != nullptr ? &data->orientationDeviation : nullptr, nullptr, 0);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    for (std::int16_t key : {KEY_RESIDUALS, KEY_MEASURE, KEY_SET})
        m_softkeys->addSoftkey(key, &m_closeCommand);
}

SorResultsDlgC::~SorResultsDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_deviationField;
    delete m_orientationField;
    delete m_stationField;
    delete m_countField;
}

CommandC* SorResultsDlgC::makeClose()
{
    CommandC* close = m_closeCommand.clone();
    // With the dialog as target, filterCommand() does not take this copy for a softkey press,
    // which it knows by the bar as target.
    close->setTarget(this);
    return close;
}

bool SorResultsDlgC::confirmLeave(const SetOrientationDataT* data)
{
    devBeepAlarm();
    // Missing data does not count as a manual orientation: the box asks then too.
    if (data != nullptr && data->isManualOrientationApplied())
        return true;
    SorExitMsgBoxC box;
    return box.run() == 1;
}

void SorResultsDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // A key for which the next handler made a command does not reach onKey(), so ESC asks about
    // leaving only when no command came back.
    if (command == nullptr)
        onKey(key->getKeyCode(), command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void SorResultsDlgC::onKey(std::int32_t code, CommandC*& command)
{
    if (code == KEY_ESC)
    {
        if (confirmLeave(m_data))
        {
            m_result = RESULT_LEAVE;
            command = makeClose();
        }
        else
        {
            command = new NopCmdC();
        }
        return;
    }
    if (sorResultsRefusedKey(code))
    {
        devBeepAlarm();
        command = new NopCmdC();
    }
}

void SorResultsDlgC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_DLG && command->getValue() == DIALOG_ID &&
        command->getTarget() == m_softkeys)
        onSoftkey(command);
    else
        UserDialogAdgC::filterCommand(command);
}

void SorResultsDlgC::onSoftkey(CommandC*& command)
{
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    if (pressed == KEY_RESIDUALS)
    {
        m_result = RESULT_RESIDUALS;
    }
    else if (pressed == KEY_MEASURE)
    {
        m_result = RESULT_MEASURE;
    }
    else if (pressed == KEY_SET && m_data != nullptr)
    {
        const bool storable = m_data->canStoreResults();
        bool stored = false;
        bool applied = false;
        {
            // The instrument takes the orientation only once the job holds
            // its result: a failed write says so and changes nothing.
            BusyStateGuardC busy;
            // The && chain keeps the order: no write without storable results, no setting of the
            // instrument without a write. The block ends the guard before a box or beep follows.
            stored = storable && m_data->storeResults();
            applied = stored && m_data->applyToInstrument();
        }
        // Three failures: not storable beeps, storable but not written shows the memory box,
        // written but not applied beeps. In these cases the dialog stays open and m_result keeps
        // its value.
        if (storable && !stored)
        {
            IntMemoryFullDlgC box;
            box.run();
        }
        else if (!applied)
        {
            devBeepAlarm();
        }
        if (!stored || !applied)
        {
            delete command;
            command = new NopCmdC();
            return;
        }
        m_result = RESULT_SET;
    }
    else
    {
        return;
    }
    command->setTarget(this);
}

bool SorResultsDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_data != nullptr && getKind() == KIND;
}

void SorResultsDlgC::activate()
{
    if (m_data != nullptr)
    {
        // Station id and count are copies, renewed at each activation ahead of the base class;
        // orientation and deviation point into the data itself.
        m_stationId.assignNarrow(m_data->station.pointId);
        m_countText.format("%1d", static_cast<int>(m_data->completedTargets));
    }
    UserDialogAdgC::activate();
}
