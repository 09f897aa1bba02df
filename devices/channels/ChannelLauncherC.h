#pragma once
#include "devices/channels/FComChannelIC.h"

// What an empty channel slot holds while its channel does not exist: the
// system manager reaches the channels only through their slots, so this
// stand-in makes the channel singleton on the first init or start (the
// channel then takes the slot) and comes back when the channel is freed.
// Installed when the library is loaded, with the reply-channel holder and
// the device error table.
class ChannelLauncherC : public FComChannelIC
{
public:
    // Fills every empty slot with its stand-in.
    static void installIfEmpty();

    explicit ChannelLauncherC(ChannelT which) : m_which(which) {}
    bool init() override;
    bool start() override;
    // Nothing was brought up.
    bool stop() override { return true; }

private:
    FComChannelIC* create() const;

    ChannelT m_which;
};
