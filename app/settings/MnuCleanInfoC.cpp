/*
 * Asks for the service access code and, when it matches, has the device services delete the power
 * information. The field and the softkey each have their own user command, and filterCommand sorts
 * them by target: the field's is swallowed, the softkey's runs confirm. The typed number stays in
 * m_code between the two, and confirm clears it before closing the dialog.
 */
#include "app/settings/MnuCleanInfoC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/settings/PinCodeAdgC.h"
#include "app/settings/ServiceAccessCodeSettingC.h"
#include "platform/CoreTypes.h"

MnuCleanInfoC::MnuCleanInfoC()
    : UserDialogAdgC(DIALOG_ID), m_code(INVALID_DOUBLE), m_prototype(CMD_KIND_USER, static_cast<std::uint16_t>(SOFTKEYS)),
      m_fieldPrototype(CMD_KIND_USER, static_cast<std::uint16_t>(CODE_FIELD))
{
    m_field = new PinCodeAdgC(CODE_FIELD, &m_code, &m_fieldPrototype);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_OK, &m_prototype);
}

MnuCleanInfoC::~MnuCleanInfoC()
{
    hide();
    delete m_softkeys;
    delete m_field;
}

bool MnuCleanInfoC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_field->isUsable() && m_softkeys->isUsable() &&
           getKind() == DialogAdgC::KIND;
}

bool MnuCleanInfoC::codeMatches(double typed, std::uint32_t code)
{
    // An empty field holds INVALID_DOUBLE, which the first test turns down. A double holds every
    // 32-bit code exactly, so == can be used: 1234.0 matches code 1234, 1234.5 does not.
    return typed < INVALID_DOUBLE && typed >= 0.0 && typed == static_cast<double>(code);
}

CommandC* MnuCleanInfoC::closeCommand()
{
    auto* close = new DlgCmdC(static_cast<std::uint16_t>(DIALOG_ID));
    close->setOperation(this, DLG_OP_CLOSE);
    close->setTarget(this);
    return close;
}

CommandC* MnuCleanInfoC::confirm()
{
    const bool match = codeMatches(m_code, ServiceAccessCodeSettingC::code());
    m_code = INVALID_DOUBLE;
    // The order matters: nothing is deleted without a match, and the box appears only when the
    // deletion returns 0. In the other cases the dialog closes without a message.
    if (match && devCleanPowerInfo() == 0)
    {
        DamDataDeletedDlgC box;
        box.run();
    }
    return closeCommand();
}

void MnuCleanInfoC::filterCommand(CommandC*& command)
{
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_softkeys &&
        m_softkeys->getPressedSoftkey() == KEY_OK)
    {
        delete command;
        command = confirm();
        return;
    }
    if (command != nullptr && command->getKind() == CMD_KIND_USER && command->getTarget() == m_field)
    {
        // The typed code waits for the softkey.
        delete command;
        // The caller still gets a command, but one that does nothing; m_code keeps the number
        // until the softkey is pressed.
        command = new NopCmdC();
        return;
    }
    UserDialogAdgC::filterCommand(command);
}

void MnuCleanInfoC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // Escape counts only if the base class has not already answered the event with a command of
    // its own, which would otherwise be overwritten.
    if (key != nullptr && command == nullptr && key->getKeyCode() == KEY_ESC)
        command = closeCommand();
}
