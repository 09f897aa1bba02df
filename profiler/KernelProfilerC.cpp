#include "profiler/KernelProfilerC.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// The flush tool is not started on the host; this id marks the stand-in's
// record so that ending it is reported, never sent to a real process.
static constexpr std::int64_t STAND_IN_ID = -1;

void KernelProfilerC::start(std::int32_t intervalUs, std::uint32_t optionWord)
{
    std::printf("[host] kernel profiler start: interval %d us, option word %u (no kernel profiler on this host)\n",
                intervalUs, optionWord);
}

void KernelProfilerC::stop()
{
    std::printf("[host] kernel profiler stop (no kernel profiler on this host)\n");
}

bool KernelProfilerC::startFlushTool(ProcessInfoT& info)
{
    std::printf("[host] would start \\Windows\\celogflush.exe -z 0 in a new console (not on this host)\n");
    info.id = STAND_IN_ID;
    return true;
}

bool KernelProfilerC::openProcess(const ProcessInfoT& info)
{
    return info.id == STAND_IN_ID;
}

int KernelProfilerC::terminateProcess(const ProcessInfoT& info)
{
    if (info.id != STAND_IN_ID)
        return 0;
    std::printf("[host] would end the flush tool with exit code 0\n");
    return 1;
}

void KernelProfilerC::sleepMs(std::uint32_t ms)
{
    std::printf("[host] profiling for %u ms\n", ms);
    std::fflush(stdout);
    const char* skip = std::getenv("ORLA_PROFILER_NO_SLEEP");
    if (skip && std::strcmp(skip, "1") == 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
