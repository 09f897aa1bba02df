#include "devices/channels/ComChannelHolderC.h"

#include <atomic>
#include <map>
#include <mutex>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/channels/ComChannelC.h"
#include "devices/channels/FComC.h"
#include "devices/channels/FComUSBC.h"

namespace
{
std::mutex g_ComChannelHolderInstanceMutex;
std::atomic<ComChannelHolderC*> g_ComChannelHolderInstance{nullptr};

// The live channels by link number; outlives any one holder. Made on first
// use: a channel may be made while other files' statics are (a program that
// starts the device services from a static object).
struct ChannelLinksT
{
    std::mutex lock;
    std::map<uint32_t, ComChannelC*> channels;
    uint32_t next = 1;
};

ChannelLinksT& channelLinks()
{
    static ChannelLinksT* links = new ChannelLinksT();
    return *links;
}

ComChannelC* linkedChannel(uint32_t link)
{
    ChannelLinksT& links = channelLinks();
    std::lock_guard<std::mutex> lock(links.lock);
    const auto found = links.channels.find(link);
    return found != links.channels.end() ? found->second : nullptr;
}
} // namespace

ComChannelHolderC* ComChannelHolderC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_ComChannelHolderInstanceMutex);
    ComChannelHolderC* holder = g_ComChannelHolderInstance.load();
    if (holder == nullptr)
    {
        holder = new ComChannelHolderC();
        g_ComChannelHolderInstance.store(holder);
        if (ComChannelHolderIC::instance() == nullptr)
            ComChannelHolderIC::install(holder);
    }
    return holder;
}

void ComChannelHolderC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_ComChannelHolderInstanceMutex);
    ComChannelHolderC* holder = g_ComChannelHolderInstance.exchange(nullptr);
    if (holder != nullptr && ComChannelHolderIC::instance() == holder)
        ComChannelHolderIC::install(nullptr);
    if (holder != nullptr && holder->m_holds > 0)
        EventMgrC::getInstance()->releaseLines();
    delete holder;
}

uint32_t ComChannelHolderC::registerChannel(ComChannelC* channel)
{
    ChannelLinksT& links = channelLinks();
    std::lock_guard<std::mutex> lock(links.lock);
    const uint32_t link = links.next++;
    links.channels[link] = channel;
    return link;
}

void ComChannelHolderC::setChannel(ComChannelC* channel)
{
    plat::CriticalSectionLockC lock(m_lock);
    // The line in hand (or the held exchange) keeps its replies.
    if (m_handling || m_holds > 0)
        return;
    m_channel = channel;
}

ComChannelC* ComChannelHolderC::channel()
{
    plat::CriticalSectionLockC lock(m_lock);
    return m_channel;
}

void ComChannelHolderC::forgetChannel(ComChannelC* channel)
{
    {
        ChannelLinksT& links = channelLinks();
        std::lock_guard<std::mutex> lock(links.lock);
        for (auto it = links.channels.begin(); it != links.channels.end(); ++it)
            if (it->second == channel)
            {
                links.channels.erase(it);
                break;
            }
    }
    std::lock_guard<std::mutex> instanceLock(g_ComChannelHolderInstanceMutex);
    ComChannelHolderC* holder = g_ComChannelHolderInstance.load();
    if (holder == nullptr)
        return;
    plat::CriticalSectionLockC lock(holder->m_lock);
    if (holder->m_channel == channel)
        holder->m_channel = nullptr;
}

short ComChannelHolderC::send(const char* text)
{
    plat::CriticalSectionLockC lock(m_lock);
    if (m_channel == nullptr)
        return RC_NO_CHANNEL;
    return m_channel->sendText(text);
}

short ComChannelHolderC::useCable()
{
    // The USB serial function is a cable too: a computer that spoke on it
    // keeps its lines.
    plat::CriticalSectionLockC lock(m_lock);
    ComChannelC* usb = FComUSBC::existingInstance();
    if (usb != nullptr && m_channel == usb)
        return 0;
    ComChannelC* cable = FComC::existingInstance();
    if (cable == nullptr)
        return RC_NO_CHANNEL;
    m_channel = cable;
    return 0;
}

void ComChannelHolderC::lineTaken(uint32_t link)
{
    ComChannelC* channel = link != 0 ? linkedChannel(link) : nullptr;
    plat::CriticalSectionLockC lock(m_lock);
    if (channel != nullptr)
        m_channel = channel;
    m_handling = true;
}

void ComChannelHolderC::lineHandled()
{
    plat::CriticalSectionLockC lock(m_lock);
    m_handling = false;
}

void ComChannelHolderC::holdLink(bool hold)
{
    plat::CriticalSectionLockC lock(m_lock);
    if (hold)
    {
        if (m_holds++ == 0)
            EventMgrC::getInstance()->holdLines(m_channel != nullptr ? m_channel->linkId() : 0);
        return;
    }
    if (m_holds > 0 && --m_holds == 0)
        EventMgrC::getInstance()->releaseLines();
}

bool ComChannelHolderC::isLinkHeld()
{
    plat::CriticalSectionLockC lock(m_lock);
    return m_holds > 0;
}
