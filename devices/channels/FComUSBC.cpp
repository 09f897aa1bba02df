#include "devices/channels/FComUSBC.h"

#include <mutex>

#include "devices/channels/ChannelLauncherC.h"
#include "devices/remote/RpcRequestListenerC.h"
#include "devices/channels/UsbPortC.h"

namespace
{
std::mutex g_FComUSBInstanceMutex;
std::atomic<FComUSBC*> g_FComUSBInstance{nullptr};
} // namespace

FComUSBC* FComUSBC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_FComUSBInstanceMutex);
    FComUSBC* channel = g_FComUSBInstance.load();
    if (channel == nullptr)
    {
        channel = new FComUSBC();
        g_FComUSBInstance.store(channel);
        FComChannelIC::install(CHANNEL_USB, channel);
    }
    return channel;
}

FComUSBC* FComUSBC::existingInstance()
{
    return g_FComUSBInstance.load();
}

void FComUSBC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_FComUSBInstanceMutex);
    FComUSBC* channel = g_FComUSBInstance.exchange(nullptr);
    if (channel == nullptr)
        return;
    channel->stop();
    if (FComChannelIC::channel(CHANNEL_USB) == channel)
        FComChannelIC::install(CHANNEL_USB, nullptr);
    delete channel;
    ChannelLauncherC::installIfEmpty();
}

FComUSBC::FComUSBC() : ComChannelC(nullptr, "FComUSB buffer overloaded\r\n", true) {}

FComUSBC::~FComUSBC() = default;

bool FComUSBC::init()
{
    if (port() == nullptr)
        setPort(new UsbPortC());
    msgHandler().setReplyChannels(this);
    // The cable and USB serve the maintenance requests too.
    msgHandler().setWiredChannel(true);
    addListeners();
    return true;
}

bool FComUSBC::start()
{
    return port() != nullptr && startReader();
}

bool FComUSBC::stop()
{
    return ComChannelC::stop();
}

void FComUSBC::destroy()
{
    destroyInstance();
}

void FComUSBC::addListeners()
{
    if (listenerCount() == 0)
        addListener(new RpcRequestListenerC(this));
}
