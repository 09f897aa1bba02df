#pragma once
#include <string>

#include "starter/StarterOptionsC.h"

namespace plat
{
class InstanceLockC;
}

// What the starter's two programs share. Orla_Starter, the program the
// operator runs, supervises: it holds the starter lock and launches the
// instrument program (Orla_Instrument, beside it) again after a forced
// restart. It loads neither library, so a start pays for loading them once,
// in the instrument process.
class StarterLaunchC
{
public:
    // Exit codes besides 0 and 1: a bad command line, script file or root; an
    // instrument already running on the root.
    static constexpr int EXIT_USAGE = 2;
    static constexpr int EXIT_ALREADY_RUNNING = 3;
    // The device services could not start (a default pool file damaged or
    // missing, the instrument root's folders not writable); they said why.
    static constexpr int EXIT_CANNOT_START = 4;
    // A second start brings the running instrument's window forward (also
    // when the operator hid it by leaving for the system) and ends: 0 for a
    // window start, 3 for a headless or scripted one, which could not run.
    static constexpr int EXIT_WINDOW_SHOWN = -1;
    // Returned by checkStart when the program goes on.
    static constexpr int GO_ON = -2;

    // The supervising starter holds the first lock, the instrument process
    // the second, so neither two starters nor two instruments share a root.
    static const std::string STARTER_LOCK;
    static const std::string INSTRUMENT_LOCK;

    // The file a second start leaves in the instrument root to bring the
    // running instrument's window forward (shown again when it was hidden).
    static constexpr const char* SHOW_REQUEST_FILE = ".Orla_Show.request";
    static std::string showRequestPath();
    // Where a script run leaves, at a forced restart, how many of its lines
    // the launch after it passes over (the instrument writes it, the
    // supervisor reads and removes it), and the variable that hands the
    // count to the launch.
    static constexpr const char* SCRIPT_RESUME_FILE = ".Orla_Script.resume";
    static constexpr const char* SCRIPT_SKIP_VARIABLE = "ORLA_SCRIPT_SKIP_LINES";
    static std::string scriptResumePath();
    // False when the request cannot be written.
    static bool requestShow();

    // The command line, --help, --version, the root, the script file and the
    // root's layout: GO_ON with the options read, else the exit code after
    // saying why (or after the help or version text; version is the
    // project's version).
    static int checkStart(int argc, char** argv, const char* version, StarterOptionsC& options);
    // checkStart in two steps: the command line, --help and --version; then
    // the root, the script file and the root's layout.
    static int readCommandLine(int argc, char** argv, const char* version, StarterOptionsC& options);
    static int checkRoot(const StarterOptionsC& options);
    // 0 with the lock taken, else the exit code after saying why.
    static int takeLock(plat::InstanceLockC& lock, const std::string& name, const StarterOptionsC& options);
    // The instrument program: beside this program ("" when that is unknown).
    static std::string instrumentProgramPath();
};
