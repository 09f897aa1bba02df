/*
 * Shows three of the six results of a projection and stores the complete result once under a
 * proposed id. The two views differ in the values they pick and in their own softkeys, which reach
 * them through onSoftkey. Results and the recorded flag live in the run's projection data and are
 * copied again at each activation, so the views can replace each other freely. Commands of the id
 * field and the record softkey are settled here.
 */
#include "app/programs/cogo/ProResultDlgC.h"

#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EventC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/cogo/ProApplC.h"
#include "app/services/PointIds.h"
#include "app/services/ProgramRecordWriters.h"
#include "platform/CoreTypes.h"

ProResultDlgC::ProResultDlgC(std::int16_t dialogId, bool coordinates)
    : UserDialogAdgC(dialogId), m_data(nullptr), m_command(CMD_KIND_USER, 0), m_coordinates(coordinates)
{
    if (ProApplC* application = ProApplC::current())
        m_data = &application->getData();
    for (double& v : m_values)
        v = INVALID_DOUBLE;
    m_idField = new PointNoAdgC(id(POINT_ID), &m_pointId, &m_command);
    for (int i = 0; i < 3; ++i)
    {
        // The fields take consecutive ids, 22072 to 22074 in dialog 22070. They get no command
        // because they only show results.
        const std::int16_t field = static_cast<std::int16_t>(id(VALUE_1) + i);
        // The coordinate view: northing and easting, then the line height.
        if (coordinates && i < 2)
            m_valueFields[i] = new CoordinateAdgC(field, &m_values[i], nullptr, 0, INVALID_DOUBLE);
        else
            m_valueFields[i] = new DistanceAdgC(field, &m_values[i], nullptr, 0, INVALID_DOUBLE);
    }
    m_softkeys = new SoftkeysAdgC(id(SOFTKEY_BAR));
    m_softkeys->addSoftkey(id(KEY_SWITCH), &m_command);
    m_softkeys->addSoftkey(id(KEY_RECORD), &m_command);
    if (coordinates)
        m_softkeys->addSoftkey(id(KEY_STAKEOUT), &m_command);
}

ProResultDlgC::~ProResultDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    for (LeafEdAdgC* field : m_valueFields)
        delete field;
    delete m_idField;
}

bool ProResultDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_idField->isUsable() && m_valueFields[0]->isUsable() &&
           m_valueFields[1]->isUsable() && m_valueFields[2]->isUsable() && m_softkeys->isUsable() &&
           getKind() == KIND;
}

void ProResultDlgC::activate()
{
    if (m_data == nullptr)
        return;
    // The result of point 100 is proposed as 101.
    m_pointId = m_data->getProjectPointId();
    incrementPointIdString(m_pointId, false);
    ProjectionResultT result;
    m_data->getProjectionResult(result);
    if (m_coordinates)
    {
        m_values[0] = result.footNorth;
        m_values[1] = result.footEast;
        m_values[2] = result.lineHeight;
    }
    else
    {
        m_values[0] = result.along;
        m_values[1] = result.offset;
        m_values[2] = result.heightDiff;
    }
    // The flag outlives the view: a result stored in one view also finds its record softkey blank
    // in the other.
    if (m_data->isResultRecorded() != 0)
        m_softkeys->setSoftkeyState(id(KEY_RECORD), 2);
}

void ProResultDlgC::handleEvent(EventC* event, CommandC*& command)
{
    // A null event is treated as UI_EVENT_NONE and goes to the base class like every event that is
    // not a key.
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    // A command without a sender gets the dialog as its target, so filterCommand cannot take it
    // for one of the id field or the softkeys.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void ProResultDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    EventHandlerC* from = command->getTarget();
    delete command;
    command = nullptr;
    if (from == m_idField)
    {
        command = new NopCmdC();
        checkDoublePointId(m_pointId, 0, true, true);
        return;
    }
    if (from != m_softkeys)
        return;
    // In dialog 22080 the pressed key 22087 gives 7, KEY_RECORD. Other offsets go to the view,
    // with command null until the view sets one.
    const std::int16_t offset = static_cast<std::int16_t>(m_softkeys->getPressedSoftkey() - getId());
    if (offset == KEY_RECORD)
    {
        record();
        command = new NopCmdC();
        return;
    }
    onSoftkey(offset, command);
}

bool ProResultDlgC::record()
{
    if (m_data == nullptr || m_data->isResultRecorded() != 0)
        return false;
    ProjectionResultT result;
    m_data->getProjectionResult(result);
    // The writer takes the values by position, so the order must stay that of ProjectionResultT.
    // All six are stored, whichever three the view shows.
    const double values[6] = {result.footNorth, result.footEast, result.lineHeight,
                              result.along,     result.offset,   result.heightDiff};
    FSRecordRefT stored;
    // A failed store (its box shown by the writer) leaves the result to be
    // stored again.
    if (!storeProjectionResult(stored, m_pointId, values).isValid())
        return false;
    // Flag and softkey change only after the store succeeded, which keeps a failed result open for
    // another try. The id then moves on, for example from 101 to 102, and is kept as the id text.
    m_softkeys->setSoftkeyState(id(KEY_RECORD), 2);
    m_data->setResultRecorded(true);
    incrementPointIdString(m_pointId, false);
    setPointIdText(m_pointId, 0);
    return true;
}

void ProResultDlgC::replaceBy(DialogAdgC* dialog, CommandC*& command)
{
    delete command;
    auto* replace = new DlgCmdC();
    replace->setOperation(dialog, DLG_OP_REPLACE);
    command = replace;
}
