#pragma once
#include <functional>

// How the device services end the process. The instrument powers off or
// reboots; on the host neither may touch the machine, so both end the
// process with a code the starter reads: a restart code makes it launch the
// instrument again, the power-off code makes it stay down.
namespace plat
{

enum ProcessExitCodeT : int
{
    EXIT_CODE_POWER_OFF = 0, // orderly power-off: the pools are saved, nothing follows
    EXIT_CODE_RESTART = 75,  // forced restart: the starter launches the instrument again
};

// Replaces ending the process (tests): the hook receives the code and
// endProcess returns. An empty function restores the real end.
using ProcessExitHookT = std::function<void(int code)>;
void setProcessExitHook(ProcessExitHookT hook);

// Work that cannot be left to destructors, which never run when the process
// ends this way: the starter takes down the client links its simulator
// published (their terminals go to other programs once the process is gone,
// and a client that opened a stale link would talk to one of them), and
// its exit picture. Runs on the thread that ends the process, with the
// code, before the hook or the end; an empty function removes it.
using ProcessEndStepT = std::function<void(int code)>;
void setProcessEndStep(ProcessEndStepT step);

// Runs the end step, flushes standard output and error and ends the process
// at once with the code, without running static destructors (other threads of
// the library may still be using them). Returns only when a hook is set.
void endProcess(int code);

} // namespace plat
