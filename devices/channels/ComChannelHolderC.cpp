#include "devices/channels/ComChannelHolderC.h"

#include <atomic>
#include <mutex>

#include "devices/channels/ComChannelC.h"
#include "devices/channels/FComC.h"
#include "devices/channels/FComUSBC.h"

namespace
{
std::mutex g_ComChannelHolderInstanceMutex;
std::atomic<ComChannelHolderC*> g_ComChannelHolderInstance{nullptr};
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
    delete holder;
}

void ComChannelHolderC::setChannel(ComChannelC* channel)
{
    plat::CriticalSectionLockC lock(m_lock);
    m_channel = channel;
}

ComChannelC* ComChannelHolderC::channel()
{
    plat::CriticalSectionLockC lock(m_lock);
    return m_channel;
}

void ComChannelHolderC::forgetChannel(ComChannelC* channel)
{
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
