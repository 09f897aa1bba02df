#pragma once
#include <atomic>

// The three communication channels of the remote command server (the serial
// port, the USB serial port and the virtual channel of the radio module) as
// the system manager initialises, starts, stops and frees them. Each channel
// installs itself in its own slot when it is created; an empty slot means
// the channel is not built in.
class FComChannelIC
{
public:
    enum ChannelT : int
    {
        CHANNEL_SERIAL = 0,  // FComC
        CHANNEL_USB = 1,     // FComUSBC
        CHANNEL_VIRTUAL = 2, // FComVirtualC
        CHANNEL_COUNT = 3,
    };

    virtual ~FComChannelIC() = default;
    virtual bool init() = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    // Frees the channel and empties its slot.
    virtual void destroy() {}

    static FComChannelIC* channel(ChannelT which)
    {
        return which >= 0 && which < CHANNEL_COUNT ? s_channels[which].load() : nullptr;
    }
    static void install(ChannelT which, FComChannelIC* channel)
    {
        if (which >= 0 && which < CHANNEL_COUNT)
            s_channels[which].store(channel);
    }

private:
    static inline std::atomic<FComChannelIC*> s_channels[CHANNEL_COUNT] = {};
};
