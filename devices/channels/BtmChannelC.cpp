#include "devices/channels/BtmChannelC.h"

#include "devices/wireless/EspSerialPortC.h"

BtmChannelC::BtmChannelC() : ComChannelC(nullptr, "BtmChannel buffer overloaded\r\n", false)
{
    m_control.open(u"BTM1:");
}

BtmChannelC::~BtmChannelC()
{
    m_control.close();
}

bool BtmChannelC::init()
{
    if (m_initialised)
        return true;
    addListeners();
    setPort(new EspSerialPortC());
    msgHandler().setReplyChannels(this);
    m_initialised = true;
    return true;
}

bool BtmChannelC::start()
{
    if (!m_initialised || m_started.load())
        return m_started.load();
    bool opened = port()->open();
    m_started.store(opened);
    if (opened)
    {
        m_stopFlag.store(false);
        // The events first: the reader signals data as soon as it runs.
        for (plat::SyncEventC& e : m_events)
            if (!e.isValid())
                e = plat::SyncEventC(false, false);
        startModuleReader();
    }
    return opened;
}

bool BtmChannelC::stop()
{
    if (m_initialised && m_started.load())
    {
        m_stopFlag.store(true);
        m_started.store(false);
        stopModuleReader();
        ComChannelC::stop();
    }
    return true;
}

void BtmChannelC::signalEvent(int index)
{
    if (index >= 0 && index < EVENT_COUNT && m_events[index].isValid())
        m_events[index].set();
}

void BtmChannelC::notifySendPrompt()
{
    m_sendPrompt.store(true);
    signalEvent(EVENT_SEND_START);
}

void BtmChannelC::notifySendResult(bool ok)
{
    m_sendOk.store(ok);
    m_sendPrompt.store(false);
    signalEvent(EVENT_SEND_COMPLETE);
}
