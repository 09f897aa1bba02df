/*
 * Runs the on/off choice, the code field and the store softkey of a PIN dialog, and leaves
 * loading, storing and leaving to derived classes. All three controls send the same user command,
 * whose value is the dialog id, so filterCommand tells them apart by the command's target. The
 * choice updates m_on, and the store key leads through onStore to store.
 */
#include "app/settings/MnuPinDlgC.h"

#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/PinCodeAdgC.h"
#include "app/services/StartupPin.h"
#include "platform/CoreTypes.h"

// The control ids follow from the dialog id: 100 gives choice 101, field 102, bar 103 and store
// key 104, so these four must be free.
MnuPinDlgC::MnuPinDlgC(std::int16_t dialogId)
    : UserDialogAdgC(dialogId), m_storeId(static_cast<std::int16_t>(dialogId + 4)), m_loaded(false), m_on(false), m_code(0.0),
      m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(dialogId))
{
    m_choice = new SelectionListAdgC(static_cast<std::int16_t>(dialogId + 1));
    m_choice->addItemTextId(TEXT_ON, &m_prototype);
    m_choice->addItemTextId(TEXT_OFF, &m_prototype);
    // Index 1 is Off, which matches m_on starting as false.
    m_choice->setSelectionAndInitial(1);
    m_field = new PinCodeAdgC(static_cast<std::int16_t>(dialogId + 2), &m_code, &m_prototype);
    m_softkeys = new SoftkeysAdgC(static_cast<std::int16_t>(dialogId + 3));
    m_softkeys->addSoftkey(m_storeId, &m_prototype);
}

MnuPinDlgC::~MnuPinDlgC()
{
    hide();
    delete m_softkeys;
    delete m_field;
    delete m_choice;
}

bool MnuPinDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_choice->isUsable() && m_field->isUsable() && m_softkeys->isUsable();
}

void MnuPinDlgC::activate()
{
    UserDialogAdgC::activate();
    if (m_loaded)
        return;
    // Set once, so a later activation keeps what has been entered instead of loading over it.
    m_loaded = true;
    load();
}

void MnuPinDlgC::setOn(bool on)
{
    m_on = on;
    m_choice->setSelectionAndInitial(on ? 0 : 1);
}

bool MnuPinDlgC::hasCode() const
{
    // Both ends count as codes: 1.0 and PIN_MAX_CODE pass, 0 and 0.5 do not.
    return m_code < INVALID_DOUBLE && m_code >= 1.0 && m_code <= PIN_MAX_CODE;
}

void MnuPinDlgC::onStore(CommandC*& command)
{
    if (m_on && !hasCode())
    {
        devBeepAlarm();
        command = new NopCmdC();
        return;
    }
    char text[32] = {};
    formatPinCode(m_code, text, sizeof text);
    store(text, command);
}

void MnuPinDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = leave();
}

void MnuPinDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != getId())
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const EventHandlerC* from = command->getTarget();
    if (from == m_softkeys && m_softkeys->getPressedSoftkey() == m_storeId)
    {
        delete command;
        // Cleared after the delete, so store starts without a command and no pointer to the
        // deleted one remains.
        command = nullptr;
        onStore(command);
        return;
    }
    // Only the state is taken over here; the command itself stays in place for the caller, as does
    // one from the code field.
    if (from == m_choice)
        m_on = m_choice->getSelectedTextId() == TEXT_ON;
}
