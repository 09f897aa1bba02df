#include "devices/channels/FComC.h"

#include <mutex>

#include "devices/SPLMgr/CPLMgr.h"
#include "devices/channels/ChannelLauncherC.h"
#include "devices/remote/RpcRequestListenerC.h"
#include "devices/channels/SerialPortC.h"

namespace
{
const unsigned short STATUS_BAUD = 70;

std::mutex g_FComInstanceMutex;
std::atomic<FComC*> g_FComInstance{nullptr};

SerialSettingsT cableSettings()
{
    SerialSettingsT s;
    s.parity = 0;
    s.dataBits = 8;
    short index = 0;
    CPLMgr* pool = CPLMgr::getInstance();
    // An unreadable index or one without a rate keeps the device's speed.
    s.baud = pool->getStatus(STATUS_BAUD, index) == 0 ? uint32_t(pool->baudRate(index)) : 0;
    return s;
}

// A read collects for 5 ms, or ends at once with a complete line.
plat::SerialTimeoutsT remoteTimeouts()
{
    plat::SerialTimeoutsT t;
    t.readTotalConstant = 5;
    return t;
}
constexpr int FCOM_LINE_END = '\n';
} // namespace

FComC* FComC::getInstance()
{
    std::lock_guard<std::mutex> lock(g_FComInstanceMutex);
    FComC* channel = g_FComInstance.load();
    if (channel == nullptr)
    {
        channel = new FComC();
        g_FComInstance.store(channel);
        FComChannelIC::install(CHANNEL_SERIAL, channel);
        FComPortIC::install(channel);
    }
    return channel;
}

FComC* FComC::existingInstance()
{
    return g_FComInstance.load();
}

void FComC::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_FComInstanceMutex);
    FComC* channel = g_FComInstance.exchange(nullptr);
    if (channel == nullptr)
        return;
    channel->stop();
    if (FComPortIC::instance() == channel)
        FComPortIC::install(nullptr);
    if (FComChannelIC::channel(CHANNEL_SERIAL) == channel)
        FComChannelIC::install(CHANNEL_SERIAL, nullptr);
    delete channel;
    ChannelLauncherC::installIfEmpty();
}

FComC::FComC()
    : ComChannelC(new SerialPortC(u"COM4:", cableSettings(), remoteTimeouts(), FCOM_LINE_END),
                  "FCom buffer overloaded\r\n", false)
{
    msgHandler().setReplyChannels(this);
    // The cable and USB serve the maintenance requests too.
    msgHandler().setWiredChannel(true);
}

FComC::~FComC() = default;

SerialPortC* FComC::serialPort() const
{
    return static_cast<SerialPortC*>(port());
}

bool FComC::init()
{
    addListeners();
    return port()->open();
}

bool FComC::start()
{
    return startReader();
}

bool FComC::stop()
{
    return ComChannelC::stop();
}

void FComC::destroy()
{
    destroyInstance();
}

void FComC::setLineSettings(long baud, int dataBits, int parity)
{
    serialPort()->setLineSettings(baud > 0 ? uint32_t(baud) : 0, uint8_t(dataBits), uint8_t(parity));
}

void FComC::addListeners()
{
    if (listenerCount() == 0)
        addListener(new RpcRequestListenerC(this));
}
