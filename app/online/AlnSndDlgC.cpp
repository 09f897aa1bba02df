/*
 * Sends one alignment at the computer's pace: activate loads it, and each "?" then moves
 * onSerialLine one step through header, elements and end-of-data line. The flags record how far
 * the transfer has come, so one request never triggers two steps. A failed load is reported from
 * the timer tick instead.
 */
#include "app/online/AlnSndDlgC.h"

#include <cstring>

#include "app/exchange/alignment/ExportAlnObjC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TimerEvtC.h"

AlnSndDlgC::AlnSndDlgC(const char* name)
    : SerialTransferDlgC(DIALOG_ID, false, false), m_exporter(std::make_unique<ExportAlnObjC>(name))
{
    m_timer.start(TICK_MS);
}

AlnSndDlgC::~AlnSndDlgC()
{
    m_timer.release();
}

void AlnSndDlgC::activate()
{
    SerialTransferDlgC::activate();
    // A repeated activation must not load the alignment or send the OK reply again.
    if (m_activated)
        return;
    m_activated = true;
    if (m_exporter->loadAlignment())
        sendReplyCode(SERIAL_REPLY_OK);
    else
        m_notAvailable = true;
}

void AlnSndDlgC::handleEvent(EventC* event, CommandC*& command)
{
    const TimerEvtC* tick = TimerEvtC::fromEvent(event);
    // Ticks of other timers go to the base class along with all other events.
    if (tick == nullptr || tick->getTimerId() != m_timer.getId())
    {
        SerialTransferDlgC::handleEvent(event, command);
        return;
    }
    if (!m_notAvailable || m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    sendReplyCode(SERIAL_REPLY_REJECTED);
    command = endCommand();
}

void AlnSndDlgC::filterCommand(CommandC*& command)
{
    const auto* application = dynamic_cast<const ApplCmdC*>(command);
    // The dialog's own id as an application command marks an escape; the transfer ends at the next
    // line received, not here.
    if (application != nullptr && application->getValue() == static_cast<std::uint16_t>(DIALOG_ID))
        m_escape = true;
    SerialTransferDlgC::filterCommand(command);
}

void AlnSndDlgC::onSerialLine(const char* line, CommandC*& command)
{
    // Anything but an exact "?" ends the transfer, and is acknowledged unless it had already
    // finished.
    if (m_escape || m_finished || std::strcmp(line, "?") != 0)
    {
        if (!m_finished)
            sendReplyCode(SERIAL_REPLY_OK);
        m_finished = true;
        command = endCommand();
        return;
    }
    if (m_allSent)
    {
        sendEndOfData();
        m_finished = true;
        command = endCommand();
        return;
    }
    if (!m_started)
    {
        m_started = true;
        if (!m_exporter->writeHeader())
        {
            sendReplyCode(SERIAL_REPLY_REJECTED);
            m_finished = true;
            command = endCommand();
            return;
        }
        command = new NopCmdC();
        return;
    }
    const short result = m_exporter->writeNextElement();
    if (result == ExportAlnObjC::ELEMENT_ERROR)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        m_finished = true;
        command = endCommand();
        return;
    }
    // The end is only remembered; the end-of-data line waits for the next "?".
    m_allSent = result == ExportAlnObjC::ELEMENTS_DONE;
    command = new NopCmdC();
}
