#include "starter/StarterLaunchC.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "platform/FindFileC.h"
#include "platform/InstanceLockC.h"
#include "platform/InstrumentRoot.h"
#include "platform/ProcessC.h"

namespace
{
constexpr int LOCK_ATTEMPTS = 3;
constexpr auto LOCK_RETRY = std::chrono::milliseconds(20);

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

// Opened for reading as the script's reader will, then closed. Not through
// a C++ stream: the supervisor's start then never builds the C++ locale
// (its facets were a dozen page faults of every start).
bool canOpenForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
    else if (!canOpenForReading(path))
        why = "it cannot be opened";
    if (!why)
        return true;
    std::fprintf(stderr, "Orla_Starter: cannot read the script '%s': %s\n", path.c_str(), why);
    return false;
}
} // namespace

const std::string StarterLaunchC::STARTER_LOCK = std::string("/") + plat::STARTER_LOCK_FILE;
const std::string StarterLaunchC::INSTRUMENT_LOCK = std::string("/") + plat::INSTRUMENT_LOCK_FILE;

std::string StarterLaunchC::showRequestPath()
{
    return plat::instrumentRoot() + "/" + SHOW_REQUEST_FILE;
}

std::string StarterLaunchC::scriptResumePath()
{
    return plat::instrumentRoot() + "/" + SCRIPT_RESUME_FILE;
}

bool StarterLaunchC::requestShow()
{
    std::ofstream request(showRequestPath());
    return static_cast<bool>(request << "show\n");
}

int StarterLaunchC::checkStart(int argc, char** argv, const char* version, StarterOptionsC& options)
{
    const int code = readCommandLine(argc, argv, version, options);
    return code != GO_ON ? code : checkRoot(options);
}

int StarterLaunchC::readCommandLine(int argc, char** argv, const char* version, StarterOptionsC& options)
{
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
        std::printf("Orla_Starter %s\n", version);
        return 0;
    }
    return GO_ON;
}

int StarterLaunchC::checkRoot(const StarterOptionsC& options)
{
    if (plat::setInstrumentRoot(options.root) != plat::Rc::Ok) {
        std::fprintf(stderr, "Orla_Starter: the instrument root '%s' is not a usable folder\n", options.root.c_str());
        return EXIT_USAGE;
    }
    if (!scriptReadable(options.script))
        return EXIT_USAGE;
    if (!rootLaidOut())
        return EXIT_CANNOT_START;
    return GO_ON;
}

int StarterLaunchC::takeLock(plat::InstanceLockC& lock, const std::string& name, const StarterOptionsC& options)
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
        requestShow();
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

std::string StarterLaunchC::instrumentProgramPath()
{
    const std::filesystem::path self = plat::currentProgramPath();
    if (self.empty())
        return {};
    return (self.parent_path() / "Orla_Instrument").string();
}
