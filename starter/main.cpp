#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FindFileC.h"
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
const std::string STARTER_LOCK = std::string("/") + plat::STARTER_LOCK_FILE;
const std::string INSTRUMENT_LOCK = std::string("/") + plat::INSTRUMENT_LOCK_FILE;

constexpr int LOCK_ATTEMPTS = 3;
constexpr auto LOCK_RETRY = std::chrono::milliseconds(20);

// A second start brings the running instrument's window forward (also when
// the operator hid it by leaving for the system) and ends: 0 for a window
// start, 3 for a headless or scripted one, which could not run.
constexpr int EXIT_WINDOW_SHOWN = -1;

// 0 with the lock taken, else the exit code after saying why.
int takeLock(plat::InstanceLockC& lock, const std::string& name, const StarterOptionsC& options)
{
    std::string reason;
    // instrument_sim looks at the locks by taking them for a moment: a lock
    // held that briefly is taken on a second try.
    plat::InstanceLockC::ResultT result = plat::InstanceLockC::HELD_ELSEWHERE;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS && result == plat::InstanceLockC::HELD_ELSEWHERE; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(LOCK_RETRY);
        result = lock.tryAcquire(plat::instrumentRoot() + name, &reason);
    }
    switch (result) {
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
                 plat::instrumentRoot().c_str(), name.c_str() + 1, reason.c_str());
    return EXIT_USAGE;
}

// A root the build never laid out (an empty folder, a mistyped path) has none
// of the instrument's default pool files: say so and how to mend it, rather
// than start an instrument that cannot come up.
bool rootLaidOut()
{
    plat::FindFileC find;
    plat::FindDataT data;
    const bool any = find.findFirst(u"\\Windows\\*DEFAULT.conf", data) == plat::Rc::Ok;
    find.close();
    if (any)
        return true;
    std::fprintf(stderr,
                 "Orla_Starter: the instrument root %s is not laid out (no default pool files in its Windows "
                 "folder); lay it out with scripts/run (ORLA_ROOT=%s scripts/run), or with "
                 "scripts/lib/layout-root BUILD_DIR %s after a build\n",
                 plat::instrumentRoot().c_str(), plat::instrumentRoot().c_str(), plat::instrumentRoot().c_str());
    return false;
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
    // Terminate, interrupt and hang-up switch the instrument off in order
    // (the run's loop sees them), never kill it mid-way.
    plat::noteEndRequests();
    plat::InstanceLockC lock;
    if (int code = takeLock(lock, INSTRUMENT_LOCK, options))
        return code == EXIT_WINDOW_SHOWN ? 0 : code;
    // A request left by a start that met an instrument which has ended since.
    std::error_code ec;
    std::filesystem::remove(StarterDlgC::showRequestPath(), ec);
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
    // A switch-off from inside the instrument ends the process on its own
    // thread: the run's exit picture and the script lines left are seen to
    // first, the simulator's links last.
    plat::setProcessEndStep([&dialog, &sim](int code) {
        if (code == plat::EXIT_CODE_POWER_OFF)
            dialog.onSwitchedOff();
        sim.withdrawPorts();
    });
    const int code = dialog.run();
    // The instrument has stopped: nothing ends the process from inside any more.
    plat::setProcessEndStep({});
    return code;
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
    if (!rootLaidOut())
        return EXIT_CANNOT_START;
    return options.noSupervisor ? runInstrument(options) : supervise(options);
}
