/*
 * Joins the thread in slices of at most LOOK_MS and reads the progress count between them; a
 * changed count starts the stall bound afresh.
 */
#include "starter/StarterStopWaitC.h"

#include "platform/ClockC.h"

bool StarterStopWaitC::waitForEnd(plat::ThreadC& thread, std::uint32_t stallMs, const ProgressT& progress)
{
    std::uint64_t seen = progress ? progress() : 0;
    std::uint64_t lastStep = plat::ClockC::monotonicMs();
    for (;;) {
        const std::uint64_t quiet = plat::ClockC::monotonicMs() - lastStep;
        // The bound is used up: a last join without waiting still catches a thread that has just
        // ended.
        if (quiet >= stallMs)
            return thread.join(0);
        const std::uint64_t left = stallMs - quiet;
        if (thread.join(static_cast<std::uint32_t>(left < LOOK_MS ? left : LOOK_MS)))
            return true;
        const std::uint64_t now = progress ? progress() : seen;
        if (now != seen) {
            seen = now;
            lastStep = plat::ClockC::monotonicMs();
        }
    }
}
