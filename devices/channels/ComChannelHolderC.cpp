#include "devices/channels/ComChannelHolderC.h"

#include <atomic>
#include <map>
#include <mutex>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/channels/ComChannelC.h"

namespace
{
std::mutex g_ComChannelHolderInstanceMutex;
std::atomic<ComChannelHolderC*> g_ComChannelHolderInstance{nullptr};

// The live channels by link number; outlives any one holder.
std::mutex g_ComChannelLinksMutex;
std::map<uint32_t, ComChannelC*> g_ComChannelLinks;
uint32_t g_ComChannelNextLink = 1;

ComChannelC* linkedChannel(uint32_t link)
{
    std::lock_guard<std::mutex> lock(g_ComChannelLinksMutex);
    const auto found = g_ComChannelLinks.find(link);
    return found != g_ComChannelLinks.end() ? found->second : nullptr;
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
    std::lock_guard<std::mutex> lock(g_ComChannelLinksMutex);
    const uint32_t link = g_ComChannelNextLink++;
    g_ComChannelLinks[link] = channel;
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
        std::lock_guard<std::mutex> links(g_ComChannelLinksMutex);
        for (auto it = g_ComChannelLinks.begin(); it != g_ComChannelLinks.end(); ++it)
            if (it->second == channel)
            {
                g_ComChannelLinks.erase(it);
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
