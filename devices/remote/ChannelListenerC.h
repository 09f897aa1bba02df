#pragma once
#include <string>

class ComChannelC;

// A request listener of a channel: the channel's reader asks it, after every
// read and before the line test, whether the received bytes are a request it
// answers.
class ChannelListenerC
{
public:
    explicit ChannelListenerC(ComChannelC* channel) : m_channel(channel) {}
    virtual ~ChannelListenerC() = default;
    // Whether the listener takes the bytes; the base takes nothing.
    virtual bool accepts(const char* text, unsigned long length);
    // Sends what a successful accepts prepared.
    virtual short answer() = 0;
    virtual bool matchesPrefix(const char* text, unsigned long length, const char* prefix,
                               unsigned long prefixLength) const;

protected:
    ComChannelC* channel() const { return m_channel; }
    std::string m_reply;

private:
    ComChannelC* m_channel;
};
