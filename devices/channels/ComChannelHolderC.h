#pragma once
#include <cstdint>

#include "devices/channels/ComChannelHolderIC.h"
#include "platform/CriticalSectionC.h"

class ComChannelC;

// The channel that the current replies go to. A line the application takes
// makes its link current until the application has handled it, and for as
// long as an exchange of several lines holds the link; meanwhile a reader's
// line of another link does not move the replies. Otherwise the channel
// that received the latest line is current (a record sent unasked goes
// there).
class ComChannelHolderC : public ComChannelHolderIC
{
public:
    static constexpr short RC_NO_CHANNEL = 6;

    static ComChannelHolderC* getInstance();
    static void destroyInstance();

    // A reader's line: current unless a line is being handled or a link is
    // held.
    void setChannel(ComChannelC* channel);
    ComChannelC* channel();
    // Forgets the channel if it is the current one (it is being freed);
    // nothing when no holder exists. Its link number is no longer found.
    static void forgetChannel(ComChannelC* channel);
    // Each channel's link number, unique in the process; a channel registers
    // itself when it is made.
    static uint32_t registerChannel(ComChannelC* channel);
    // The current channel's sendText result; 6 when there is none.
    short send(const char* text) override;
    short useCable() override;

    void lineTaken(uint32_t link) override;
    void lineHandled() override;
    void holdLink(bool hold) override;
    bool isLinkHeld();

private:
    ComChannelHolderC() = default;

    plat::CriticalSectionC m_lock;
    ComChannelC* m_channel = nullptr;
    bool m_handling = false;
    int m_holds = 0;
};
