// Remote requests arrive from any computer on the cable, USB or virtual port
// and reach the setters of the instrument's state: any bytes go through a
// channel's reader and dispatcher to the handlers with the pools, the event
// manager, the measurement manager, the calibration sets and the main-board
// controller (without a board: its commands answer at once) in place, on a
// clock that moves on whenever a handler waits. Whatever was asked, the
// instrument's errors, constants and Hz offset stay numbers it can compute
// with.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "FuzzPools.h"
#include "FuzzPort.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/remote/RpcRequestListenerC.h"
#include "devices/sensors/SMMCtrlC.h"
#include "platform/ManualClockC.h"
#include "platform/ProcessExit.h"
#include "platform/Wait.h"

namespace
{
class RemoteListeningChannelC : public FuzzChannelC
{
public:
    RemoteListeningChannelC(FuzzPortC* port, bool wired) : FuzzChannelC(port)
    {
        msgHandler().setWiredChannel(wired);
        addListeners();
    }
    void addListeners() override
    {
        if (listenerCount() == 0)
            addListener(new RpcRequestListenerC(this));
    }
};

// Once per process: the devices, a restart or power-off that does not end
// the process, and the clock with its pump (never stopped: it runs until
// the process ends, so neither is ever destroyed).
void start()
{
    static const bool s_started = [] {
        fuzzroot::startDevices();
        CalPointSetsC::getInstance();
        SMMCtrlC::getInstance();
        plat::setProcessExitHook([](int) {});
        auto* clock = new plat::ManualClockC();
        plat::ClockC::install(clock);
        std::thread([clock] {
            for (;;)
            {
                if (plat::detail::timedWaitCount() > 0)
                    clock->advance(250);
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        }).detach();
        return true;
    }();
    (void)s_started;
}

bool finiteValue(unsigned short id)
{
    double display = 0.0, system = 0.0;
    SPLMgrC::getInstance()->getSysValue(id, display, system, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    return std::isfinite(system);
}
} // namespace

// Input: the first byte's low bit picks a wired channel (cable, USB) or the
// virtual port; the rest arrives on it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    start();
    if (size == 0)
        return 0;
    auto* port = new FuzzPortC;
    RemoteListeningChannelC channel(port, (data[0] & 1) != 0);
    // A client sends a request, reads its reply, sends the next: the lines
    // arrive one after the other, each in reads of at most 3 KiB.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t from = 0; from < text.size();)
    {
        std::size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        port->input.assign(text, from, end - from);
        for (int pass = 0; pass < 4 && !port->input.empty(); ++pass)
            channel.receiveOnce();
        from = end;
    }

    for (unsigned short id : {934, 935, 946, 963, 964, 4000, 4001, 4002, 4003})
        if (!finiteValue(id))
            __builtin_trap();
    if (!std::isfinite(TMCMgrC::getInstance()->getHzOffset()))
        __builtin_trap();
    EventMgrC::getInstance()->cleanup();
    return 0;
}
