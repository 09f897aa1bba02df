#include "devices/channels/FComVirtualC.h"

#include <mutex>

#include "devices/channels/ChannelLauncherC.h"
#include "devices/channels/SerialPortC.h"

namespace
{
std::mutex g_FComVirtualInstanceMutex;
std::atomic<FComVirtualC*> g_FComVirtualInstance{nullptr};

SerialSettingsT virtualSettings()
{
    SerialSettingsT s;
    s.parity = 0;
    s.dataBits = 0;
    s.baud = 0;
    return s;
}

// A read collects for 5 ms, or ends at once with a complete line.
plat::SerialTimeoutsT virtualRemoteTimeouts()
{
    plat::SerialTimeoutsT t;
    t.readTotalConstant = 5;
    return t;
}
constexpr int FCOMVIRTUAL_LINE_END = '\n';
} // namespace

FComVirtualC* FComVirtualC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_FComVirtualInstanceMutex);
    FComVirtualC* channel = g_FComVirtualInstance.load();
    if (channel == nullptr)
    {
        channel = new FComVirtualC();
        g_FComVirtualInstance.store(channel);
        FComChannelIC::install(CHANNEL_VIRTUAL, channel);
    }
    return channel;
}

FComVirtualC* FComVirtualC::existingInstance()
{
    return g_FComVirtualInstance.load();
}

void FComVirtualC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_FComVirtualInstanceMutex);
    FComVirtualC* channel = g_FComVirtualInstance.exchange(nullptr);
    if (channel == nullptr)
        return;
    channel->stop();
    if (FComChannelIC::channel(CHANNEL_VIRTUAL) == channel)
        FComChannelIC::install(CHANNEL_VIRTUAL, nullptr);
    delete channel;
    ChannelLauncherC::installIfEmpty();
}

FComVirtualC::FComVirtualC()
    : ComChannelC(new SerialPortC(u"COM6:", virtualSettings(), virtualRemoteTimeouts(), FCOMVIRTUAL_LINE_END),
                  "FComVirtual buffer overloaded\r\n", false)
{
    msgHandler().setReplyChannels(this);
}

FComVirtualC::~FComVirtualC() = default;

bool FComVirtualC::init()
{
    addListeners();
    return port()->open();
}

bool FComVirtualC::start()
{
    return startReader();
}

bool FComVirtualC::stop()
{
    return ComChannelC::stop();
}

void FComVirtualC::destroy()
{
    destroyInstance();
}
