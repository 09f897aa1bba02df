/*
 * Gives an application on the serial link its event handling and its transfer start and stop.
 * Timer and serial-line events go to the next handler first; then a timer event may end the
 * application, while a serial line restarts the time-out, and the command that results is
 * filtered. The link is held from constructor to destructor.
 */
#include "app/online/SerialIOApplicationC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/CommandC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/EventC.h"
#include "app/framework/EventTimerT.h"
#include "app/framework/TimerEvtC.h"
#include "app/exchange/serial/IdleRefresh.h"
#include "app/online/SerialDispatcher.h"

SerialIOApplicationC::SerialIOApplicationC()
{
    devHoldSerialLink(true);
}

SerialIOApplicationC::~SerialIOApplicationC()
{
    devHoldSerialLink(false);
}

void SerialIOApplicationC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_TIMER && type != UI_EVENT_SERIAL_LINE)
    {
        UserApplicationC::handleEvent(event, command);
        return;
    }
    // Runs before the time-out check, so a command the next handler sets makes onSerialTimeout
    // leave the event alone.
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_TIMER)
        onSerialTimeout(*this, event, command);
    else
        restartSerialTimeoutTimer();
    finishCommand(command);
}

bool SerialIOApplicationC::topDialogCanShow() const
{
    return isTopDialogUsable();
}

void SerialIOApplicationC::finishCommand(CommandC*& command)
{
    if (command == nullptr)
        return;
    if (command->getTarget() == nullptr)
        command->setTarget(this);
    UserApplicationC::filterCommand(command);
}

bool SerialIOApplicationC::startTransfer(DialogAdgC* dialog)
{
    // A refused dialog is deleted here, so the caller must not use its pointer after a false
    // result.
    if (dialog == nullptr || !pushDialog(dialog))
    {
        delete dialog;
        return false;
    }
    if (!ApplicationC::start())
    {
        sendReplyCode(SERIAL_REPLY_START_FAILED);
        delete popDialog();
        return false;
    }
    if (hasTopDialog())
        refreshDisplayNow();
    return true;
}

bool SerialIOApplicationC::stopTransfer()
{
    const bool stopped = UserApplicationC::stop();
    delete popDialog();
    return stopped;
}

void onSerialTimeout(ApplicationC& application, EventC* event, CommandC*& command)
{
    (void)application;
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    const EventTimerT& timeout = getSerialTimeoutTimer();
    // Timer events with another id, or arriving once the time-out no longer runs, are ignored.
    if (command != nullptr || timer == nullptr || !timeout.isRunning() || timer->getTimerId() != timeout.getId())
        return;
    auto* end = new ApplCmdC();
    end->setOperation(nullptr, APPL_OP_END);
    // No target is set here; handleEvent's finishCommand fills in a missing one.
    command = end;
    sendReplyCode(SERIAL_REPLY_REJECTED);
}
