#include "devices/channels/BtmChannelC.h"

#include "devices/wireless/BtmPortC.h"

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
    setPort(new BtmPortC());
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
        startModuleReader();
        for (plat::SyncEventC& e : m_events)
            if (!e.isValid())
                e = plat::SyncEventC(false, false);
    }
    return opened;
}

bool BtmChannelC::stop()
{
    if (m_initialised && m_started.load())
    {
        m_stopFlag.store(true);
        m_started.store(false);
        ComChannelC::stop();
    }
    return true;
}
