#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InstanceLockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "starter/StarterDlgC.h"
#include "starter/StarterOptionsC.h"
#include "starter/StarterRunnerC.h"
#include "starter/StarterSimC.h"

namespace
{
// Exit codes besides 0 and 1: a bad command line, script file or root; an
// instrument already running on the root.
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_ALREADY_RUNNING = 3;
// The device services could not start (a default pool file damaged or
// missing, the instrument root's folders not writable); they said why.
constexpr int EXIT_CANNOT_START = 4;
// A restart loop that never gets going is stopped after this many quick restarts.
constexpr int MAX_QUICK_RESTARTS = 10;
constexpr auto QUICK_RESTART = std::chrono::seconds(5);
// The supervising starter holds the first lock, the instrument process the
// second, so neither two starters nor two instruments share a root.
const char* const STARTER_LOCK = "/.Orla_Starter.lock";
const char* const INSTRUMENT_LOCK = "/.Orla_Instrument.lock";

// A second start brings the running instrument's window forward (also when
// the operator hid it by leaving for the system) and ends: 0 for a window
// start, 3 for a headless or scripted one, which could not run.
constexpr int EXIT_WINDOW_SHOWN = -1;

// 0 with the lock taken, else the exit code after saying why.
int takeLock(plat::InstanceLockC& lock, const char* name, const StarterOptionsC& options)
{
    std::string reason;
    switch (lock.tryAcquire(plat::instrumentRoot() + name, &reason)) {
    case plat::InstanceLockC::ACQUIRED:
        return 0;
    case plat::InstanceLockC::HELD_ELSEWHERE:
        StarterDlgC::requestShow();
        if (!options.headless && options.script.empty()) {
            std::printf("Orla_Starter: an instrument is already running on %s; its window is brought forward\n",
                        plat::instrumentRoot().c_str());
            return EXIT_WINDOW_SHOWN;
        }
        std::fprintf(stderr, "Orla_Starter: an instrument is already running on %s; not starting a second one\n",
                     plat::instrumentRoot().c_str());
        return EXIT_ALREADY_RUNNING;
    case plat::InstanceLockC::CANNOT_OPEN:
        break;
    }
    std::fprintf(stderr, "Orla_Starter: cannot write the instrument root %s (%s: %s)\n",
                 plat::instrumentRoot().c_str(), name + 1, reason.c_str());
    return EXIT_USAGE;
}

// The script must be a file that can be read; "-" is standard input.
bool scriptReadable(const std::string& path)
{
    if (path.empty() || path == "-")
        return true;
    std::error_code ec;
    const char* why = nullptr;
    if (!std::filesystem::exists(path, ec))
        why = "no such file";
    else if (std::filesystem::is_directory(path, ec))
        why = "it is a folder";
    else if (!std::ifstream(path))
        why = "it cannot be opened";
    if (!why)
        return true;
    std::fprintf(stderr, "Orla_Starter: cannot read the script '%s': %s\n", path.c_str(), why);
    return false;
}

int runInstrument(const StarterOptionsC& options)
{
    plat::InstanceLockC lock;
    if (int code = takeLock(lock, INSTRUMENT_LOCK, options))
        return code == EXIT_WINDOW_SHOWN ? 0 : code;
    // A request left by a start that met an instrument which has ended since.
    std::error_code ec;
    std::filesystem::remove(StarterDlgC::showRequestPath(), ec);
    // Headless, the host's termination request becomes a quit of the loop,
    // so that the run closes in order (the window's library does the same
    // for a window).
    if (options.headless)
        plat::catchEndRequests();
    StarterSimC sim(options.portsFromMap);
    StarterDlgC dialog(options);
    if (!StarterRunnerC::getInstance()->devicesStarted()) {
        // Without them no frame would ever come. Nothing of the libraries is
        // unloaded (they came up only in part); the simulator's links go.
        std::fprintf(stderr, "Orla_Starter: the instrument cannot start: its device services failed (see above)\n");
        plat::endProcess(EXIT_CANNOT_START);
    }
    dialog.setTelescope([&sim](double dHz, double dV) { sim.turnTelescope(dHz, dV); });
    if (sim.hasTelescope())
        dialog.setAngleLines([&sim]() { return sim.angleLines(); });
    return dialog.run();
}

// The starter's own process: one instrument per root, the skip marker, and
// the instrument process launched again after a forced restart.
int supervise(const StarterOptionsC& options)
{
    plat::InstanceLockC lock;
    if (int code = takeLock(lock, STARTER_LOCK, options))
        return code == EXIT_WINDOW_SHOWN ? 0 : code;
    {
        // An instrument started without the supervisor may hold the root.
        plat::InstanceLockC probe;
        if (int code = takeLock(probe, INSTRUMENT_LOCK, options))
            return code == EXIT_WINDOW_SHOWN ? 0 : code;
    }
    // The marker skips one start and is gone afterwards.
    const std::u16string marker = u"\\Internal Memory\\OrlaDebugOn.cfg";
    if (plat::fileExists(marker) && !plat::isDirectory(marker)) {
        plat::deleteFile(marker);
        std::printf("Orla_Starter: start skipped once (OrlaDebugOn.cfg removed)\n");
        return 0;
    }

    const std::string self = plat::currentProgramPath();
    std::vector<std::string> args = options.given;
    args.push_back("--no-supervisor");
    int quickRestarts = 0;
    for (;;) {
        plat::ProcessC child;
        auto started = std::chrono::steady_clock::now();
        if (!child.start(self, args)) {
            std::fprintf(stderr, "Orla_Starter: cannot start the instrument process\n");
            return 1;
        }
        plat::forwardEndRequestsTo(child.id());
        int code = plat::ProcessC::NO_EXIT_CODE;
        child.wait(-1, code);
        plat::forwardEndRequestsTo(0);
        if (code != plat::EXIT_CODE_RESTART)
            return code;
        quickRestarts = std::chrono::steady_clock::now() - started < QUICK_RESTART ? quickRestarts + 1 : 0;
        if (quickRestarts >= MAX_QUICK_RESTARTS) {
            std::fprintf(stderr, "Orla_Starter: the instrument restarted %d times in a row at once; giving up\n",
                         quickRestarts);
            return 1;
        }
        std::printf("Orla_Starter: the instrument restarts\n");
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    StarterOptionsC options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "Orla_Starter: %s\n%s", error.c_str(), StarterOptionsC::usage());
        return EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(StarterOptionsC::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Orla_Starter %s\n", ORLA_VERSION);
        return 0;
    }
    if (plat::setInstrumentRoot(options.root) != plat::Rc::Ok) {
        std::fprintf(stderr, "Orla_Starter: the instrument root '%s' is not a usable folder\n", options.root.c_str());
        return EXIT_USAGE;
    }
    if (!scriptReadable(options.script))
        return EXIT_USAGE;
    return options.noSupervisor ? runInstrument(options) : supervise(options);
}
