#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat
{
namespace
{
std::mutex g_hookMutex;
ProcessExitHookT g_hook;
ProcessEndStepT g_endStep;
} // namespace

void setProcessEndStep(ProcessEndStepT step)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_endStep = std::move(step);
}

void setProcessExitHook(ProcessExitHookT hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

void endProcess(int code)
{
    ProcessExitHookT hook;
    ProcessEndStepT step;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
        step = g_endStep;
    }
    if (step)
        step(code);
    if (hook)
    {
        hook(code);
        return;
    }
    // Only the output streams: flushing every stream takes standard input's
    // lock too, which a thread blocked reading it (the starter's script on
    // standard input) holds, and the process would never end.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

} // namespace plat
