#pragma once
#include <cstdint>

// The platform's kernel profiler and its event-log flush tool. The host has
// neither, so each call says on the standard output what would run there.
// Nothing is started and therefore nothing is ever ended but a report.
class KernelProfilerC
{
public:
    // Process information of a started flush tool.
    struct ProcessInfoT
    {
        std::int64_t id = 0;
    };

    static void start(std::int32_t intervalUs, std::uint32_t optionWord);
    static void stop();
    // Starts "\Windows\celogflush.exe -z 0" in a new console; false when it
    // cannot be started.
    static bool startFlushTool(ProcessInfoT& info);
    // Opens the flush tool's process by id with all access rights; false
    // when it cannot be opened.
    static bool openProcess(const ProcessInfoT& info);
    // Terminates it with exit code 0; the platform's result (1 on success).
    static int terminateProcess(const ProcessInfoT& info);
    // Sleeps for ms milliseconds; ORLA_PROFILER_NO_SLEEP=1 reports the sleep
    // without waiting (tests).
    static void sleepMs(std::uint32_t ms);
};
