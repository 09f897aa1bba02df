#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The holder of the current reply channel of the remote command server.
class ComChannelHolderIC
{
public:
    virtual ~ComChannelHolderIC() = default;
    // 6 when no channel is current.
    virtual short send(const char* text) = 0;
    // Makes the serial cable the current channel (an export chosen for the
    // cable interface goes there, whichever channel spoke last), unless the
    // current one is the USB serial function; 6 when the cable is not built
    // in.
    virtual short useCable() { return 6; }

    // The application took a line of that link (its channel's number): the
    // replies go there until it has handled it.
    virtual void lineTaken(uint32_t link) { (void)link; }
    // The application waits for its next event: the line is handled.
    virtual void lineHandled() {}
    // Held, the current link keeps the replies and the application gets no
    // other link's line until the hold ends (counted: each hold its end).
    virtual void holdLink(bool hold) { (void)hold; }

    DUNV_PROVIDER_SLOT(ComChannelHolderIC)
};
