/*
 * Ends the process for a power-off or a reset, after announcing the transition to the registered
 * power queues and giving their readers time to react.
 */
#include "platform/Power.h"

#include "platform/ClockC.h"
#include "platform/Notifications.h"
#include "platform/ProcessExit.h"
#include "platform/StopSteps.h"

namespace plat
{
namespace
{
const uint32_t TAKE_TIMEOUT_MS = 1000;
const uint32_t POLL_MS = 10;
// After the last record was taken its reader still writes what it must.
const uint32_t SETTLE_MS = 50;
const char* const POWER_SOURCE = "platform/Power.cpp";

void announceTransition()
{
    // No queue took the record, so there is no reader to wait for.
    if (broadcastPowerNotification(PBT_TRANSITION, 0, u"off") == 0)
        return;
    noteStopStep(POWER_SOURCE, "power transition announced");
    // Bounds the wait, so a reader that never empties its queue delays the end by about a second.
    uint64_t deadline = ClockC::monotonicMs() + TAKE_TIMEOUT_MS;
    while (!powerNotificationsTaken() && ClockC::monotonicMs() < deadline)
        sleepMs(POLL_MS);
    sleepMs(SETTLE_MS);
    noteStopStep(POWER_SOURCE, "power transition taken");
}
} // namespace

bool powerOffSystem()
{
    announceTransition();
    endProcess(EXIT_CODE_POWER_OFF);
    return true;
}

bool setSystemPowerState(uint32_t state, uint32_t)
{
    if (state != POWER_STATE_RESET)
        return false;
    announceTransition();
    endProcess(EXIT_CODE_RESTART);
    return true;
}

} // namespace plat
