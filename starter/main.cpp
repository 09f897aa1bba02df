#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/InstanceLockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/ProcessC.h"
#include "platform/ProcessExit.h"
#include "starter/StarterDlgC.h"
#include "starter/StarterOptionsC.h"
#include "starter/StarterSimC.h"

namespace
{
// Exit code of a start refused because an instrument already runs on the root.
constexpr int EXIT_ALREADY_RUNNING = 3;
// A restart loop that never gets going is stopped after this many quick restarts.
constexpr int MAX_QUICK_RESTARTS = 10;
constexpr auto QUICK_RESTART = std::chrono::seconds(5);

int runInstrument(const StarterOptionsC& options)
{
    StarterSimC sim(options.portsFromMap);
    StarterDlgC dialog(options);
    return dialog.run();
}

// The starter's own process: one instrument per root, the skip marker, and
// the instrument process launched again after a forced restart.
int supervise(const StarterOptionsC& options)
{
    plat::InstanceLockC lock;
    if (!lock.acquire(plat::instrumentRoot() + "/.Orla_Starter.lock")) {
        std::fprintf(stderr, "Orla_Starter: an instrument is already running on %s; not starting a second one\n",
                     plat::instrumentRoot().c_str());
        return EXIT_ALREADY_RUNNING;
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
    args.push_back("--instance");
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
        return 2;
    }
    if (options.help) {
        std::fputs(StarterOptionsC::usage(), stdout);
        return 0;
    }
    if (plat::setInstrumentRoot(options.root) != plat::Rc::Ok) {
        std::fprintf(stderr, "Orla_Starter: the instrument root '%s' is not a usable folder\n", options.root.c_str());
        return 2;
    }
    return options.instance ? runInstrument(options) : supervise(options);
}
