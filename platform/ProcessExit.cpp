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
} // namespace

void setProcessExitHook(ProcessExitHookT hook)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

void endProcess(int code)
{
    ProcessExitHookT hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook)
    {
        hook(code);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace plat
