// Orla_Instrument: the instrument process. Orla_Starter launches it (and
// launches it again after a forced restart); it brings both libraries and
// the simulator up, runs the window or the script and ends with the
// instrument's exit code.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/InstanceLockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "platform/ProcessMemory.h"
#include "starter/StarterDlgC.h"
#include "starter/StarterLaunchC.h"
#include "starter/StarterOptionsC.h"
#include "starter/StarterRunnerC.h"
#include "starter/StarterSimC.h"

namespace
{
// What the start allocates on the heap before its first frame: about 1.4 MB
// at a restart and at a fresh root, and about 0.4 MB more once the blocks
// that were mapped on their own come from the heap too (plat::populateHeap
// raises malloc's thresholds); 2 MB still left the heap growing before the
// first frame. Faulted in with one call: page by page the start took about
// 400 page faults for it.
constexpr std::size_t START_HEAP_BYTES = std::size_t(3) << 20;

int runInstrument(const StarterOptionsC& options)
{
    // Terminate, interrupt and hang-up switch the instrument off in order
    // (the run's loop sees them), never kill it mid-way.
    plat::noteEndRequests();
    plat::InstanceLockC lock;
    if (int code = StarterLaunchC::takeLock(lock, StarterLaunchC::INSTRUMENT_LOCK, options))
        return code == StarterLaunchC::EXIT_WINDOW_SHOWN ? 0 : code;
    // Temporaries of copies killed before their rename (a language upload's
    // 333 KB stayed for good): removed while nothing copies yet, this
    // instrument the only one on the root.
    plat::removeCopyLeftovers();
    // A request left by a start that met an instrument which has ended since.
    std::error_code ec;
    std::filesystem::remove(StarterLaunchC::showRequestPath(), ec);
    StarterSimC sim(options.portsFromMap);
    StarterDlgC dialog(options);
    if (!StarterRunnerC::getInstance()->devicesStarted()) {
        // Without them no frame would ever come. Nothing of the libraries is
        // unloaded (they came up only in part); the simulator's links go.
        std::fprintf(stderr, "Orla_Starter: the instrument cannot start: its device services failed (see above)\n");
        plat::endProcess(StarterLaunchC::EXIT_CANNOT_START);
    }
    dialog.setTelescope([&sim](double dHz, double dV) { sim.turnTelescope(dHz, dV); });
    dialog.setSceneCommand([&sim](bool setup, const std::string& id, bool faceTwo) {
        return setup ? sim.moveToSetup(id) : sim.aimAtTarget(id, faceTwo);
    });
    if (sim.hasTelescope())
        dialog.setAngleLines([&sim]() { return sim.angleLines(); });
    // A switch-off from inside the instrument ends the process on its own
    // thread: the run's exit picture and the script lines left are seen to
    // first, the simulator's links last.
    plat::setProcessEndStep([&dialog, &sim](int code) {
        if (code == plat::EXIT_CODE_POWER_OFF)
            dialog.onSwitchedOff();
        if (code == plat::EXIT_CODE_RESTART)
            dialog.onRestart();
        sim.withdrawPorts();
    });
    const int code = dialog.run();
    // The instrument has stopped: nothing ends the process from inside any more.
    plat::setProcessEndStep({});
    return code;
}
} // namespace

int main(int argc, char** argv)
{
    // One heap for the whole process: the simulator and the device services
    // start about twenty threads before the first frame, idle almost all the
    // time; arenas of their own were start-up work and nothing else.
    plat::useOneHeapArena();
    StarterOptionsC options;
    int code = StarterLaunchC::readCommandLine(argc, argv, ORLA_VERSION, options);
    if (code != StarterLaunchC::GO_ON)
        return code;
    // Before the root's checks: what they allocate and free (a folder
    // listing's buffer) would lie below the populated block, and the start's
    // later small allocations would take those pages one by one.
    plat::populateHeap(START_HEAP_BYTES);
    code = StarterLaunchC::checkRoot(options);
    if (code != StarterLaunchC::GO_ON)
        return code;
    return runInstrument(options);
}
