// Remote lines arrive from any computer on a cable, USB or virtual port: any
// bytes go through a channel's reader (the "%R1Q," listener, then the line
// dispatcher) and straight into the dispatcher, and every reply stays within
// its bounds. Without pools or managers the handlers answer their failures.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "FuzzPort.h"
#include "FuzzRoot.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/remote/RpcRequestListenerC.h"

namespace
{
class ListeningChannelC : public FuzzChannelC
{
public:
    explicit ListeningChannelC(FuzzPortC* port) : FuzzChannelC(port) { addListeners(); }
    void addListeners() override
    {
        if (listenerCount() == 0)
            addListener(new RpcRequestListenerC(this));
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    static const bool s_events = EventMgrC::getInstance()->init() != 0;
    (void)s_events;
    auto* port = new FuzzPortC;
    port->input.assign(reinterpret_cast<const char*>(data), size);
    ListeningChannelC channel(port);
    // The reader in pieces of at most 3 KiB, as the port delivers them.
    for (int pass = 0; pass < 4 && !port->input.empty(); ++pass)
        channel.receiveOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    channel.msgHandler().dispatchLine(text.c_str());
    EventMgrC::getInstance()->cleanup();
    return 0;
}
