/*
 * Turns keys and softkeys into the value a dialog leaves with. The derived constructor registers
 * its softkeys through addSoftkeys. handleEvent offers a key to the fields first, then refuses it
 * or passes it to onKey; filterCommand catches the softkey bar's command, looks up the pressed
 * softkey and either leaves with its value or calls onSoftkey. Leaving means replacing the command
 * with a copy of the prototype that carries the value.
 */
#include "app/programs/station/FstResultsBaseDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/station/FreeStationDataT.h"

FstResultsBaseDlgC::FstResultsBaseDlgC(std::int16_t dialogId, FreeStationDataT& data, std::int16_t softkeyBar)
    : UserDialogAdgC(dialogId), m_data(data), m_prototype(static_cast<std::uint16_t>(dialogId), -1),
      m_softkeys(new SoftkeysAdgC(softkeyBar)), m_values{}, m_valueCount(0), m_guard(false)
{}

FstResultsBaseDlgC::~FstResultsBaseDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
}

// All softkeys share one prototype, so the value is found by softkey id in m_values. The table
// holds eight entries; further ones are dropped.
void FstResultsBaseDlgC::addSoftkeys(const SoftkeyValueT* keys, int count)
{
    for (int i = 0; i < count && m_valueCount < 8; ++i)
    {
        m_softkeys->addSoftkey(keys[i].softkey, &m_prototype);
        m_values[m_valueCount++] = keys[i];
    }
}

void FstResultsBaseDlgC::activate()
{
    // The guard spans the whole activation: a nested activate returns at once, and a deactivate
    // arriving meanwhile is ignored.
    if (m_guard)
        return;
    m_guard = true;
    DialogAdgC::activate();
    refreshTexts();
    m_guard = false;
}

void FstResultsBaseDlgC::deactivate()
{
    if (!m_guard)
        UserDialogAdgC::deactivate();
}

void FstResultsBaseDlgC::refreshTexts()
{}

void FstResultsBaseDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    UserDialogAdgC::handleEvent(event, command);
    if (key == nullptr)
        return;
    if (command == nullptr)
    {
        const std::int32_t code = key->getKeyCode();
        if (code >= KEY_USER1 && code <= KEY_SYSTEM)
        {
            // The measuring keys, the user keys and FNC do nothing here.
            devBeepAlarm();
            command = makeValueCommand(-1);
            return;
        }
    }
    // command may already hold a field's answer here; an override that calls leaveWith without
    // checking for null would delete that answer.
    onKey(*key, command);
}

void FstResultsBaseDlgC::onKey(const KeyEvtC&, CommandC*&)
{}

void FstResultsBaseDlgC::onSoftkey(std::int16_t, CommandC*&)
{}

void FstResultsBaseDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() != m_softkeys)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const std::int16_t pressed = m_softkeys->getPressedSoftkey();
    for (int i = 0; i < m_valueCount; ++i)
        if (m_values[i].softkey == pressed)
        {
            if (m_values[i].value == KEEP)
            {
                // onSoftkey starts with a null command; if it sets none, the NopCmdC keeps the
                // dialog open.
                delete command;
                command = nullptr;
                onSoftkey(pressed, command);
                if (command == nullptr)
                    command = new NopCmdC();
                return;
            }
            leaveWith(m_values[i].value, command);
            return;
        }
    delete command;
    command = new NopCmdC();
}

bool FstResultsBaseDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_softkeys->isUsable() &&
           isFreeStationDataValid(m_data);
}

CommandC* FstResultsBaseDlgC::makeValueCommand(std::int32_t value)
{
    auto* out = new UserDlgCmdC(m_prototype);
    out->setDialogValue(value);
    // Aimed at the dialog and not at the bar, so filterCommand does not take it for another
    // softkey press.
    out->setTarget(this);
    return out;
}

void FstResultsBaseDlgC::leaveWith(std::int32_t value, CommandC*& command)
{
    delete command;
    command = makeValueCommand(value);
}

void FstResultsBaseDlgC::formatCounts(FixStringT& targets, FixStringT& zero) const
{
    targets.format("%d", static_cast<int>(m_data.targetSet.countNamedTargets()));
    zero.format("%d", 0);
}
