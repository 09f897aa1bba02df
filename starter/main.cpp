// Orla_Starter: the program the operator runs. It holds the root's starter
// lock, launches the instrument program (Orla_Instrument, beside it) and
// launches it again after a forced restart. It loads neither library: only
// the instrument process does.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InstanceLockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "starter/StarterLaunchC.h"
#include "starter/StarterOptionsC.h"

namespace
{
// A restart loop that never gets going is stopped after this many quick restarts.
constexpr int MAX_QUICK_RESTARTS = 10;
constexpr auto QUICK_RESTART = std::chrono::seconds(5);

// The starter's own process: one instrument per root, the skip marker, and
// the instrument process launched again after a forced restart.
int supervise(const StarterOptionsC& options)
{
    plat::InstanceLockC lock;
    if (int code = StarterLaunchC::takeLock(lock, StarterLaunchC::STARTER_LOCK, options))
        return code == StarterLaunchC::EXIT_WINDOW_SHOWN ? 0 : code;
    {
        // An instrument started without the supervisor may hold the root.
        plat::InstanceLockC probe;
        if (int code = StarterLaunchC::takeLock(probe, StarterLaunchC::INSTRUMENT_LOCK, options))
            return code == StarterLaunchC::EXIT_WINDOW_SHOWN ? 0 : code;
    }
    // The marker skips one start and is gone afterwards.
    const std::u16string marker = u"\\Internal Memory\\OrlaDebugOn.cfg";
    if (plat::fileExists(marker) && !plat::isDirectory(marker)) {
        plat::deleteFile(marker);
        std::printf("Orla_Starter: start skipped once (OrlaDebugOn.cfg removed)\n");
        return 0;
    }

    const std::string instrument = StarterLaunchC::instrumentProgramPath();
    std::vector<std::string> args = options.given;
    args.push_back("--no-supervisor");
    int quickRestarts = 0;
    // A script run goes on after a restart where the instrument left it.
    std::vector<std::string> environment;
    std::remove(StarterLaunchC::scriptResumePath().c_str());
    for (;;) {
        plat::ProcessC child;
        auto started = std::chrono::steady_clock::now();
        if (!child.start(instrument, args, environment)) {
            std::fprintf(stderr, "Orla_Starter: cannot start the instrument process\n");
            return 1;
        }
        plat::forwardEndRequestsTo(child.id());
        int code = plat::ProcessC::NO_EXIT_CODE;
        child.wait(-1, code);
        plat::forwardEndRequestsTo(0);
        if (code != plat::EXIT_CODE_RESTART)
            return code;
        environment.clear();
        {
            std::ifstream resume(StarterLaunchC::scriptResumePath());
            long lines = 0;
            if (resume >> lines && lines > 0)
                environment.push_back(std::string(StarterLaunchC::SCRIPT_SKIP_VARIABLE) + "=" + std::to_string(lines));
        }
        std::remove(StarterLaunchC::scriptResumePath().c_str());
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

// --no-supervisor: this process becomes the instrument process (same
// process, same arguments), as when the starter launches it.
int becomeInstrument(int argc, char** argv)
{
    const std::string instrument = StarterLaunchC::instrumentProgramPath();
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(instrument.c_str());
    args.push_back(nullptr);
    std::fflush(stdout);
    ::execv(instrument.c_str(), args.data());
    std::fprintf(stderr, "Orla_Starter: cannot start the instrument program %s: %s\n", instrument.c_str(),
                 std::strerror(errno));
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    StarterOptionsC options;
    const int code = StarterLaunchC::checkStart(argc, argv, ORLA_VERSION, options);
    if (code != StarterLaunchC::GO_ON)
        return code;
    return options.noSupervisor ? becomeInstrument(argc, argv) : supervise(options);
}
