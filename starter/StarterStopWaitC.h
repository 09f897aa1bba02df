#pragma once
#include <cstdint>
#include <functional>

#include "platform/ThreadC.h"

// The wait for the application library's thread to end after a stop was
// asked for. A stop goes through steps (the shut-down message taken, the
// job storage closed, the pools saved, ...) that each count on a progress
// count; a machine under load makes them slow, not fewer. So the wait has
// no limit of its own while the count moves: only a stop that goes on for
// the bound without moving is given up.
class StarterStopWaitC
{
public:
    // The stop's steps so far; any value, as long as each step changes it.
    using ProgressT = std::function<std::uint64_t()>;

    // How late a step is seen at most.
    static constexpr std::uint32_t LOOK_MS = 50;

    // True once the thread has ended; false when stallMs passed on the
    // current clock without the progress count changing (the thread runs
    // on). Without a progress count the bound holds for the whole wait.
    static bool waitForEnd(plat::ThreadC& thread, std::uint32_t stallMs, const ProgressT& progress);
};
