#include "app/services/UploadBusyDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/framework/EventC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"
#include "app/services/SystemMsgBoxTable.h"
#include "app/services/SystemMsgBoxesC.h"

namespace
{
const unsigned short UPLOAD_BUSY_STATUS = 108;
} // namespace

UploadBusyDlgC::UploadBusyDlgC()
    : TableMsgBoxC(systemMsgBoxTable().get(6570)), m_ownTimer(), m_screenSaverLock(), m_postponed(),
      m_postponedCount(0)
{
    m_screenSaverLock.setLocked(true);
    devSetStatus(UPLOAD_BUSY_STATUS, 0);
}

UploadBusyDlgC::~UploadBusyDlgC()
{
    m_ownTimer.stop();
    devSetStatus(UPLOAD_BUSY_STATUS, 1);
}

void UploadBusyDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const std::int32_t type = event != nullptr ? event->getType() : UI_EVENT_NONE;
    if (type != UI_EVENT_KEY && type != UI_EVENT_TIMER && type != UI_EVENT_MIRT && type != UI_EVENT_SERIAL_COMMAND)
    {
        TableMsgBoxC::handleEvent(event, command);
        return;
    }
    if (EventHandlerC* next = getNextHandler())
        next->handleEvent(event, command);
    if (type == UI_EVENT_KEY)
        onKey(event, command);
    else if (type == UI_EVENT_TIMER)
        onTimer(event, command);
    else if (type == UI_EVENT_MIRT)
        onDeviceMessage(event, command);
    else
        onSerialCommand(event, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
    filterCommand(command);
}

void UploadBusyDlgC::activate()
{
    setBusyIcon();
    TableMsgBoxC::activate();
}

void UploadBusyDlgC::deactivate()
{
    m_ownTimer.stop();
    TableMsgBoxC::deactivate();
    // Not into the pending queue directly: it holds four events and drops
    // what it cannot take; the list is delivered one by one while it is
    // empty.
    for (int i = 0; i < m_postponedCount; ++i)
        SystemMsgBoxesC::postponeDeviceMessage(m_postponed[i]);
    m_postponedCount = 0;
}

void UploadBusyDlgC::onKey(EventC*, CommandC*& command)
{
    if (command == nullptr)
        command = new NopCmdC();
}

void UploadBusyDlgC::onSerialCommand(EventC*, CommandC*& command)
{
    if (command == nullptr)
        command = new NopCmdC();
}

void UploadBusyDlgC::onDeviceMessage(EventC* event, CommandC*& command)
{
    const MirtEvtC* message = MirtEvtC::fromEvent(event);
    if (command != nullptr || message == nullptr)
        return;
    const std::int32_t code = message->getCode();
    switch (code)
    {
    case 21: m_ownTimer.stop(); break;
    case 22: m_ownTimer.start(END_DELAY_MS); break;
    case 26:
    case 27: TableMsgBoxC::onDeviceMessage(event, command); return;
    default: postpone(code); break;
    }
    if (command == nullptr)
        command = new NopCmdC();
}

void UploadBusyDlgC::onTimer(EventC* event, CommandC*& command)
{
    if (command != nullptr)
        return;
    const TimerEvtC* timer = TimerEvtC::fromEvent(event);
    if (timer != nullptr && m_ownTimer.isRunning() && timer->getTimerId() == m_ownTimer.getId())
    {
        m_ownTimer.stop();
        setAnswer(1);
        closeWithCommand(command);
    }
    TableMsgBoxC::onTimer(event, command);
}

void UploadBusyDlgC::postpone(std::int32_t code)
{
    for (int i = 0; i < m_postponedCount; ++i)
        if (m_postponed[i] == code)
            return;
    if (m_postponedCount < MAX_POSTPONED)
        m_postponed[m_postponedCount++] = code;
    else
        devDbgLogPrintf("NAVIGATION", "", "upload box: device message %d not postponed\n", static_cast<int>(code));
}
