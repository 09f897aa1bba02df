// The profiler's command lines as the tool's users give them: exit codes,
// messages and what the host stand-in reports it would run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ProcessC.h"

namespace
{
namespace fs = std::filesystem;

// The result of one run: the exit code as the host gives it and the complete text the tool
// printed.
struct RunT
{
    int code = 0;
    std::string out;
};

// Starts the built profiler as a child process with its output sent to a temporary file, waits for
// it, then reads the file back and removes it. The checks are EXPECT and not ASSERT because
// gtest's fatal assertions need a function that returns void; after a failed start the rest still
// runs and the caller gets a RunT.
RunT runProfiler(const std::vector<std::string>& args)
{
    // Counts the runs so that each one in this process writes to a file of its own.
    static int n = 0;
    fs::path out = fs::temp_directory_path() / ("orla_profiler_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(++n) + ".txt");
    plat::ProcessC p;
    p.setOutputFile(out.string());
    RunT r;
    EXPECT_TRUE(p.start(std::string(ORLA_BINARY_DIR) + "/profiler", args, {"ORLA_PROFILER_NO_SLEEP=1"}));
    // wait() also fills in the exit code, so r.code means something only once this has succeeded.
    EXPECT_TRUE(p.wait(60000, r.code));
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    fs::remove(out);
    return r;
}

// The exit codes are the tool's signed codes as the host reports them.
int hostCode(int code)
{
    // A POSIX exit status keeps only the low eight bits: -1 arrives as 255, -4 as 252, and 0 stays
    // 0.
    return code & 0xFF;
}

// The first and last line of the help text. Finding the first tells whether help was printed,
// finding the last that it was printed to its end.
const char* const HELP_START = "--------Description of the Tool Profile (V 1.1):--------------\r\n\r\n";
const char* const HELP_END = "---------------------help end------------------------\r\n";

TEST(ProfilerCommandLine, ExamplesGiveTheirExitCodesAndMessages)
{
    // code is the tool's own signed value, before hostCode() narrows it. help must match in both
    // directions, so unexpected help fails a row too. contains lists pieces that must appear
    // somewhere in the output, in no particular order.
    struct CaseT
    {
        std::vector<std::string> args;
        int code;
        bool help;
        std::vector<std::string> contains;
    };
    // Some rows fix results that are easy to change by accident. Of two intervals the first counts
    // (97, not 101), and of two actions the first is carried out. An interval followed by a second
    // value falls back to 211. The option matches in any letter case, but a time is used only
    // after the lower-case spelling: "-Auto 5000" runs for 10000 ms, "-auto 250" for 250 ms.
    const CaseT cases[] = {
        {{}, -1, true, {}},
        {{"-h", "-start"}, 0, true, {"kernel profiler start: interval 211 us, option word 4"}},
        {{"-start", "-i", "0"}, -4, true, {"\r\nError in parameter list\r\n"}},
        {{"-start", "-i", "100", "200"}, 0, false, {"interval 211 us"}},
        {{"-Auto", "5000"}, 0, false, {"profiling for 10000 ms", "kernel profiler stop"}},
        {{"-auto", "250"}, 0, false, {"profiling for 250 ms"}},
        {{"-start", "-mode", "x"}, -2, true, {"Error in parameter list"}},
        {{"-start", "-mode"}, -3, true, {}},
        {{"-start", "-mode", "s", "k"}, -3, true, {}},
        {{"-start", "-i", "-5"}, 0, false, {"interval -5 us"}},
        {{"-start", "-i", "97", "-i", "101"}, 0, false, {"interval 97 us"}},
        {{"-STOP", "-auto"}, 0, false, {"kernel profiler stop"}},
        {{"-start", "-stop"}, 0, false, {"kernel profiler start"}},
        {{"-start", "-mode", "k"}, 0, false, {"option word 6"}},
        {{"-start", "-mode", "s"}, 0, false, {"option word 5"}},
        {{"-START", "-mode", "l"}, 0, false, {"perfalyzer mode: log file stored in SD Card\\CeLog.clg\r\n", "option word 64"}},
        {{"-start", "-i", "\"97"}, 0, false, {"interval 211 us"}},
        {{"-x"}, -1, true, {}},
        // A negative time is refused at once (it would sleep for 49 days).
        {{"-auto", "-5"}, -4, true, {"\r\nError in parameter list\r\n"}},
        {{"-AUTO", "-1"}, 0, false, {"profiling for 10000 ms"}},
        {{"--version"}, 0, false, {"profiler 0."}},
    };
    for (const auto& c : cases) {
        // The joined arguments name the failing row in each message.
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        RunT r = runProfiler(c.args);
        EXPECT_EQ(r.code, hostCode(c.code)) << line;
        EXPECT_EQ(r.out.find(HELP_START) != std::string::npos, c.help) << line << "\n" << r.out;
        if (c.help) {
            EXPECT_NE(r.out.find(HELP_END), std::string::npos) << line;
        }
        for (const auto& s : c.contains)
            EXPECT_NE(r.out.find(s), std::string::npos) << line << " lacks: " << s << "\n" << r.out;
    }
}

// The order of the steps is checked through the positions of their messages in the output, so a
// message that moves fails the test even when its text is unchanged.
TEST(ProfilerCommandLine, EventLogModeEndsOnlyTheFlushToolItStarted)
{
    RunT stop = runProfiler({"-stop", "-mode", "l"});
    EXPECT_EQ(stop.code, 0);
    std::size_t started = stop.out.find("would start \\Windows\\celogflush.exe -z 0");
    std::size_t logged = stop.out.find("perfalyzer mode");
    std::size_t ended = stop.out.find("would end the flush tool");
    std::size_t off = stop.out.find("kernel profiler stop");
    // Without the start message its position would be npos, the largest value, and the comparisons
    // would say nothing useful.
    ASSERT_NE(started, std::string::npos) << stop.out;
    EXPECT_LT(started, logged);
    EXPECT_LT(logged, ended);
    EXPECT_LT(ended, off) << "the flush tool ends before the profiler stops";

    // A plain stop ends no flush tool: it did not start one.
    RunT plain = runProfiler({"-stop"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out.find("flush tool"), std::string::npos) << plain.out;

    // The automatic run stops the profiler first, then the flush tool.
    RunT autoRun = runProfiler({"-auto", "0", "-mode", "l"});
    EXPECT_EQ(autoRun.code, 0);
    // The reverse of the order that "-stop -mode l" gives above.
    EXPECT_LT(autoRun.out.find("kernel profiler stop"), autoRun.out.find("would end the flush tool"));
}

TEST(ProfilerCommandLine, TheHelpTextStandsAsTheToolPrintsIt)
{
    RunT r = runProfiler({"-h"});
    EXPECT_EQ(r.code, hostCode(-1)) << "help alone chooses no action";
    // Compared character by character, so the spelling mistakes, trailing blanks, tabs and CR LF
    // line ends belong to the expected text. Correcting one here without the tool breaks the test.
    const std::string help =
        std::string(HELP_START) +
        "  This can be used to start or stop the profiler\r\n"
        "  on windows ce platforms. Make shure that the \r\n"
        "  profiler is included in the windows ce kernel and \r\n"
        "  the standard output is in a serial port.\r\n"
        "\r\n"
        "Parameters:\r\n\r\n"
        "  -h                  shows this help screen\r\n"
        "\r\n"
        "  -start              start the profiling\r\n"
        "\r\n"
        "  -stop               stop the profiling\r\n"
        "\r\n"
        "  -i [interval]       profiling interval in micro secs (should be a prime number). \r\n"
        "                      optional parameter, default is 211. \r\n"
        "\r\n"
        "  -auto [time]        performs a profiling and stops automaticly\r\n"
        "                      time: optional parameter (in ms), default is 10s\r\n"
        "\r\n"
        "  -mode\t[m/s/k/l]\t  mode of profiling \r\n"
        "                      m = monte carlo, s = system call, k = kernel call \r\n"
        "                      k = kernel call, l = perfalyzer mode\r\n"
        "                      optional paremeter, default is monte carlo \r\n"
        "\r\n\r\n" +
        HELP_END;
    // Equality with the whole output also rules out any further message. The substring checks of
    // the table would not notice the second copy.
    EXPECT_EQ(r.out, help + help) << "printed for -h and again for the missing action";
}
} // namespace
