#pragma once
#include <memory>
#include <string>
#include <vector>

#include "devices/remote/RpcHandlerC.h"

// The listener of the cable, USB and radio channels: takes "%R1Q," requests
// whose line end has arrived and that one of its five handlers knows; the
// reply goes out when the channel asks for the answer. A maintenance request
// on a channel other than the cable and USB is taken and refused.
class RpcRequestListenerC : public ChannelListenerC
{
public:
    static constexpr unsigned long MIN_LENGTH = 9;

    explicit RpcRequestListenerC(ComChannelC* channel);
    ~RpcRequestListenerC() override;
    bool accepts(const char* text, unsigned long length) override;
    short answer() override;
    virtual bool reserved() { return false; }

    size_t handlerCount() const { return m_handlers.size(); }

private:
    std::vector<std::unique_ptr<RpcHandlerC>> m_handlers;
    RpcHandlerC* m_chosen = nullptr;
    // The refusal of a maintenance request on a channel that does not serve
    // it; sent in place of a handler's reply.
    std::string m_refusal;
};
