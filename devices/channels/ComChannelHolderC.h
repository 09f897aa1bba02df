#pragma once
#include "devices/channels/ComChannelHolderIC.h"
#include "platform/CriticalSectionC.h"

class ComChannelC;

// The channel that the current replies go to: the one that received the
// latest line. Peers rely on that: a reply goes to the channel of the last
// line, whichever thread sends it.
class ComChannelHolderC : public ComChannelHolderIC
{
public:
    static constexpr short RC_NO_CHANNEL = 6;

    static ComChannelHolderC* getInstance();
    static void destroyInstance();

    void setChannel(ComChannelC* channel);
    ComChannelC* channel();
    // Forgets the channel if it is the current one (it is being freed);
    // nothing when no holder exists.
    static void forgetChannel(ComChannelC* channel);
    // The current channel's sendText result; 6 when there is none.
    short send(const char* text) override;
    short useCable() override;

private:
    ComChannelHolderC() = default;

    plat::CriticalSectionC m_lock;
    ComChannelC* m_channel = nullptr;
};
