#include "devices/channels/BtmChannelC.h"

#include "devices/remote/RpcRequestListenerC.h"
#include "devices/wireless/EspSerialPortC.h"

BtmChannelC::BtmChannelC() : ComChannelC(nullptr, "BtmChannel buffer overloaded\r\n", false)
{
    // Made once, never replaced: the update thread copies their handles
    // while the channel starts and stops.
    for (plat::SyncEventC& e : m_events)
        e = plat::SyncEventC(false, false);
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
    setPort(new EspSerialPortC(this));
    msgHandler().setReplyChannels(this);
    m_initialised = true;
    return true;
}

void BtmChannelC::addListeners()
{
    if (listenerCount() == 0)
        addListener(new RpcRequestListenerC(this));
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
        // The events cleared first: the reader signals data as soon as it runs.
        for (plat::SyncEventC& e : m_events)
            e.reset();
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
    m_sendCompleted.store(true);
    m_sendPrompt.store(false);
    signalEvent(EVENT_SEND_COMPLETE);
}

void BtmChannelC::resetSendStart()
{
    m_sendPrompt.store(false);
    if (m_events[EVENT_SEND_START].isValid())
        m_events[EVENT_SEND_START].reset();
}

bool BtmChannelC::waitSendStart(uint32_t ms)
{
    if (!m_sendPrompt.load() && m_events[EVENT_SEND_START].isValid())
        plat::waitForSingle(m_events[EVENT_SEND_START], ms);
    return m_sendPrompt.load();
}

void BtmChannelC::resetSendComplete()
{
    m_sendOk.store(false);
    m_sendCompleted.store(false);
    if (m_events[EVENT_SEND_COMPLETE].isValid())
        m_events[EVENT_SEND_COMPLETE].reset();
}

bool BtmChannelC::waitSendComplete(uint32_t ms)
{
    if (!m_sendCompleted.load() && m_events[EVENT_SEND_COMPLETE].isValid())
        plat::waitForSingle(m_events[EVENT_SEND_COMPLETE], ms);
    return m_sendCompleted.load() && m_sendOk.load();
}
