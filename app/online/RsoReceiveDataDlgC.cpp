/*
 * Runs a dialog whose own command ends the application, offered on a softkey and on ESC. Keys go
 * to the next handler first, and the dialog deals only with those that brought no command back.
 */
#include "app/online/RsoReceiveDataDlgC.h"

#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/online/RemoteStakeoutApplC.h"

RsoReceiveDataDlgC::RsoReceiveDataDlgC(RemoteStakeoutApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_appl(application), m_activating(false), m_handledCommand(CMD_KIND_USER, 0)
{
    m_endCommand.setOperation(nullptr, APPL_OP_END);
    m_softkeys = new SoftkeysAdgC(SOFTKEYS);
    m_softkeys->addSoftkey(KEY_END, &m_endCommand);
}

RsoReceiveDataDlgC::~RsoReceiveDataDlgC()
{
    // The dialog is hidden while its softkeys still exist. They hold the address of m_endCommand,
    // so they are deleted here, before the members go.
    hide();
    delete m_softkeys;
}

bool RsoReceiveDataDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && getKind() == KIND && m_appl != nullptr && m_softkeys->isUsable();
}

void RsoReceiveDataDlgC::activate()
{
    // The flag covers the angle measurement and the base activation. A nested activate or
    // deactivate during either is ignored, so the dialog is not activated twice or closed halfway.
    if (m_activating)
        return;
    m_activating = true;
    devMeasAngle();
    UserDialogAdgC::activate();
    m_activating = false;
}

void RsoReceiveDataDlgC::deactivate()
{
    if (!m_activating)
        UserDialogAdgC::deactivate();
}

void RsoReceiveDataDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
    {
        UserDialogAdgC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (command == nullptr)
    {
        const std::int32_t code = key->getKeyCode();
        if (code == KEY_ESC)
        {
            // A copy is handed out, so the member stays available to the softkey and to later
            // keys.
            command = m_endCommand.clone();
        }
        else if (code >= KEY_USER1 && code <= KEY_SYSTEM)
        {
            devBeepAlarm();
            // The key has no function here, yet a command is returned so that it counts as
            // handled.
            command = m_handledCommand.clone();
        }
    }
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}
