/*
 * Takes a Bluetooth PIN from the operator and passes it to the device services. The field edits
 * m_pin, and both the field and the OK softkey send a copy of the same user command, so
 * filterCommand tells them apart by the command's target. OK leads to accept, which either hands
 * the digits over and closes the dialog or refuses and leaves it open. Escape closes it with
 * nothing handed over.
 */
#include "app/settings/MnuBtPinC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/settings/SecretTextAdgC.h"

MnuBtPinC::MnuBtPinC()
    : UserDialogAdgC(DIALOG_ID), m_pin(), m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(DIALOG_ID)),
      m_field(new SecretTextAdgC(PIN_FIELD, &m_pin, &m_prototype)), m_softkeys(new SoftkeysAdgC(SOFTKEYS))
{
    m_softkeys->addSoftkey(KEY_OK, &m_prototype);
}

MnuBtPinC::~MnuBtPinC()
{
    // The dialog is hidden while its adgets still exist, and the field is deleted before the wipe
    // because it was given a pointer to m_pin.
    hide();
    delete m_softkeys;
    delete m_field;
    SecretTextAdgC::wipe(m_pin);
}

bool MnuBtPinC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_field->isUsable() && m_softkeys->isUsable();
}

bool MnuBtPinC::isUsablePin(const FixStringT& text)
{
    if (text.length() == 0 || text.length() > MAX_DIGITS)
        return false;
    const char16_t* units = text.data();
    for (std::uint32_t i = 0; i < text.length(); ++i)
        if (units[i] < u'0' || units[i] > u'9')
            return false;
    return true;
}

CommandC* MnuBtPinC::closeCommand()
{
    auto* close = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    return close;
}

CommandC* MnuBtPinC::accept()
{
    if (!isUsablePin(m_pin))
    {
        devBeepAlarm();
        return new NopCmdC();
    }
    // One place more than the longest PIN: 16 digits fill places 0 to 15 and place 16 keeps the
    // ending zero. The cast loses nothing, as isUsablePin let only '0' to '9' through.
    char digits[MAX_DIGITS + 1] = {};
    const char16_t* units = m_pin.data();
    for (std::uint32_t i = 0; i < m_pin.length(); ++i)
        digits[i] = static_cast<char>(units[i]);
    devBTSetPin(digits);
    for (char& c : digits)
        c = 0;
    return closeCommand();
}

void MnuBtPinC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = closeCommand();
}

void MnuBtPinC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER || command->getValue() != DIALOG_ID)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The field's own command (its edit ended) needs nothing more.
    const bool ok = command->getTarget() == m_softkeys && m_softkeys->getPressedSoftkey() == KEY_OK;
    // The target had to be read before this, since the command is gone from here on.
    delete command;
    command = ok ? accept() : new NopCmdC();
}
