/*
 * Turns one command line into an action, an interval and a mode word, then starts the kernel
 * profiler, stops it, or runs it for a set time. run() settles these in that order, and a bad
 * value returns a negative code before the profiler is touched. Mode "l" is the exception to plain
 * parsing: it launches a logging process at once, whose handle data travels to the end of run() so
 * that it can be killed there. main() only joins the arguments, converts them to UTF-16 and passes
 * run()'s code on as the exit code.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Text.h"
#include "profiler/KernelProfilerC.h"
#include "profiler/ProfilerOptionMapC.h"

namespace
{
// ACTION_NONE is just the starting value: a command line that names no action returns -1 before
// the switch is reached.
enum ActionT
{
    ACTION_NONE = 0,
    ACTION_START = 1,
    ACTION_STOP = 2,
    ACTION_AUTO = 3,
};

// fputs adds no line end, so each text has to bring its own "\r\n".
void out(const char* text)
{
    std::fputs(text, stdout);
}

void printHelp()
{
    out("--------Description of the Tool Profile (V 1.1):--------------");
    out("\r\n");
    out("\r\n");
    out("  This can be used to start or stop the profiler\r\n");
    out("  on windows ce platforms. Make shure that the \r\n");
    out("  profiler is included in the windows ce kernel and \r\n");
    out("  the standard output is in a serial port.\r\n");
    out("\r\n");
    out("Parameters:");
    out("\r\n");
    out("\r\n");
    out("  -h                  shows this help screen\r\n");
    out("\r\n");
    out("  -start              start the profiling\r\n");
    out("\r\n");
    out("  -stop               stop the profiling\r\n");
    out("\r\n");
    out("  -i [interval]       profiling interval in micro secs (should be a prime number). \r\n");
    out("                      optional parameter, default is 211. \r\n");
    out("\r\n");
    out("  -auto [time]        performs a profiling and stops automaticly\r\n");
    out("                      time: optional parameter (in ms), default is 10s\r\n");
    out("\r\n");
    out("  -mode\t[m/s/k/l]\t  mode of profiling \r\n");
    out("                      m = monte carlo, s = system call, k = kernel call \r\n");
    out("                      k = kernel call, l = perfalyzer mode\r\n");
    out("                      optional paremeter, default is monte carlo \r\n");
    out("\r\n");
    out("\r\n");
    out("---------------------help end------------------------\r\n");
}

// Option names are case-sensitive in the map, so callers pass the three accepted spellings;
// "-sTART" matches none of them.
bool hasAny(const ProfilerOptionMapC& map, const char* a, const char* b, const char* c)
{
    return map.hasOption(a) || map.hasOption(b) || map.hasOption(c);
}

// Text to integer as the platform converts it: leading digits, else 0.
std::int32_t toInt(const std::string& text)
{
    // strtol also takes a leading sign, so the result can be negative: "12ab" gives 12, "-5" gives
    // -5, "abc" gives 0.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// Needs the data that startFlushTool() filled in. Failures are only printed; the exit code of
// run() stays as it is.
void endFlushTool(const KernelProfilerC::ProcessInfoT& info)
{
    if (!KernelProfilerC::openProcess(info)) {
        out("Error: opening Log process for killing. \r\n");
        out(" Error: Could not stop the logging process\r\n");
        return;
    }
    if (KernelProfilerC::terminateProcess(info) != 1)
        out(" Error: Could not stop the logging process\r\n");
}

int run(std::u16string_view commandLine)
{
    ProfilerOptionMapC map;
    map.parseCommandLine(commandLine);

    // Help does not end the run: "-h -start" prints it and still starts the profiler.
    if (map.hasOption("-h"))
        printHelp();

    ActionT action = ACTION_NONE;
    std::int32_t autoMs = 10000;
    // The first match wins, so a line with both -start and -auto is a plain start.
    if (hasAny(map, "-start", "-Start", "-START")) {
        action = ACTION_START;
    } else if (hasAny(map, "-stop", "-Stop", "-STOP")) {
        action = ACTION_STOP;
    } else if (hasAny(map, "-auto", "-Auto", "-AUTO")) {
        action = ACTION_AUTO;
        // Only a single value replaces the ten seconds; a bare -auto keeps 10000.
        if (map.countValues("-auto") == 1)
            autoMs = toInt(map.getValue("-auto", 0));
        // A negative time would reach the sleep as some 49 days: refused as
        // a parameter error.
        if (autoMs < 0) {
            out("\r\n");
            out("Error in parameter list\r\n");
            printHelp();
            return -4;
        }
    } else {
        printHelp();
        return -1;
    }

    std::int32_t interval = 211;
    if (map.countValues("-i") == 1) {
        interval = toInt(map.getValue("-i", 0));
        // Text without leading digits converts to 0 too, so "-i abc" is refused just like "-i 0".
        if (interval == 0) {
            out("\r\n");
            out("Error in parameter list\r\n");
            printHelp();
            return -4;
        }
    }

    std::uint32_t modeWord = 4;
    bool logStarted = false;
    KernelProfilerC::ProcessInfoT logProcess;
    if (map.hasOption("-mode")) {
        // Unlike -i, which falls back to its default, -mode must carry exactly one value.
        if (map.countValues("-mode") != 1) {
            printHelp();
            return -3;
        }
        std::string mode = map.getValue("-mode", 0);
        if (mode == "m") {
            modeWord = 4;
        } else if (mode == "s") {
            modeWord = 5;
        } else if (mode == "k") {
            modeWord = 6;
        } else if (mode == "l") {
            // The logging process is launched while options are still being read, so it already
            // runs when the switch calls start(); if it cannot be launched, nothing is profiled.
            if (!KernelProfilerC::startFlushTool(logProcess)) {
                out("Error: could not start logging service. \r\n");
                out("could not start the perfalyzer\r\n");
                return -2;
            }
            logStarted = true;
            out("perfalyzer mode: log file stored in SD Card\\CeLog.clg\r\n");
            modeWord = 64;
        } else {
            out("\r\n");
            out("Error in parameter list\r\n");
            printHelp();
            return -2;
        }
    }

    switch (action) {
    case ACTION_START:
        KernelProfilerC::start(interval, modeWord);
        break;
    case ACTION_STOP:
        if (logStarted)
            endFlushTool(logProcess);
        KernelProfilerC::stop();
        break;
    case ACTION_AUTO:
        // This thread sleeps between start and stop, so the tool returns only once the time is
        // over: "-auto 5000" blocks for about five seconds.
        KernelProfilerC::start(interval, modeWord);
        KernelProfilerC::sleepMs(static_cast<std::uint32_t>(autoMs));
        KernelProfilerC::stop();
        if (logStarted)
            endFlushTool(logProcess);
        break;
    case ACTION_NONE:
        break;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("profiler %s\n", ORLA_VERSION);
        return 0;
    }
    // The instrument hands the tool one command line; the host's arguments
    // are joined into it the same way.
    std::string line;
    // The arguments "-auto" and "5000" become "-auto 5000", with no space before the first or
    // after the last.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    int code = run(plat::utf8ToUtf16(line));
    std::fflush(stdout);
    return code;
}
