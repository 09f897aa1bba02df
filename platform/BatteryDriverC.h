#pragma once
#include "platform/StreamDriverC.h"
#include "platform/SyncEventC.h"

#include <mutex>

namespace plat
{

// The simulated battery device "BAT1:". Its one request the device services
// send is the restart: on the host it ends the process with the restart
// code (the starter launches the instrument again); the host itself is
// never rebooted.
//
// The driver also polls: every POLL_MS (the period of the instrument's own
// battery and temperature checks) it raises the named auto-reset event
// QUERY_EVENT, on which the system manager asks the main board for its
// temperature. On the instrument the driver polls from boot; on the host the
// one who waits on the event starts the poll. A multimedia timer on the
// current clock, so tests move it with the manual clock.
class BatteryDriverC : public StreamDriverC
{
public:
    static constexpr uint32_t IOCTL_RESTART = 16850960;
    static constexpr uint32_t POLL_MS = 10000;
    static constexpr const char* QUERY_EVENT = "BAT_QUERY_EVENT";

    static BatteryDriverC& instance();

    // Restart requests taken (tests set a process-exit hook).
    int restartCount() const;

    // True when the poll runs (also when it already ran); false when its
    // event or timer cannot be made.
    bool startPolling();
    // Stops the poll; no raise follows once it returns.
    void stopPolling();
    bool isPolling() const;

protected:
    bool handle(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                uint32_t& bytesReturned) override;
    void resetState() override { m_restarts = 0; }

private:
    static void onPoll(uint32_t timerId, uint32_t msg, uintptr_t user, uintptr_t, uintptr_t);

    int m_restarts = 0;
    mutable std::mutex m_pollLock;
    uint32_t m_pollTimer = 0;
    SyncEventC m_queryEvent;
};

} // namespace plat
