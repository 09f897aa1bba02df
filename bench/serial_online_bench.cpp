// A command line of the serial interface end to end: JOB/CONF written by
// the client on the cable's null-modem link, taken by the cable channel,
// handed to the application as a serial line, carried out by the dispatcher
// on the job list and answered, until the client has read the whole reply;
// beside a plain pty echo round trip of the same line. One run on the
// simulated instrument; "ratio" is the command's median over the echo's.
// Every wait is bounded: a reply that does not come ends the run with an
// error.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/QuillIC.h"
#include "app/online/SerialDispatcher.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/storage/FSJobC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "devices/channels/ChannelLauncherC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "sim/InstrumentSimC.h"

namespace
{
using benchsupport::percentile;
constexpr int ONLINE_SAMPLES = 200;
constexpr int ONLINE_BRIEF_SAMPLES = 10;
constexpr int ONLINE_WAIT_MS = 2000;
const char* const ONLINE_LINE = "JOB/CONF\r\n";

// The main object as the dispatcher needs it: nothing runs above the menu.
class OnlineMainB : public QuillIC
{
public:
    int startApplication(ApplicationC*) override { return -1; }
    int switchApplication(ApplicationC*) override { return -1; }
    int endApplication() override { return -1; }
    int returnToMain() override { return 0; }
    ApplicationC* getTopApplication() const override { return nullptr; }
    void setDisplayRefresh(bool) override {}
};




void BM_JobConfBesidePtyEcho(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? ONLINE_BRIEF_SAMPLES : ONLINE_SAMPLES;
    std::vector<double> command;
    std::vector<double> echo;
    std::string reply;
    for (auto _ : state)
    {
        ChannelLauncherC::installIfEmpty();
        simbench::InstrumentRigC rig("orla-serial-online-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        {
            FSJobC job;
            job.setName("BENCH");
            job.setContentType(FS_CONTENT_FIXPOINT);
            job.store();
        }
        devSetSysAscii(913, "BENCH");
        rebuildSerialJobList();
        const int client = ::open(InstrumentSimC::clientLinkPath(u"COM4:").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (client < 0)
        {
            state.SkipWithError("no cable link");
            break;
        }
        termios raw{};
        ::tcgetattr(client, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(client, TCSANOW, &raw);
        OnlineMainB main;
        std::string error;
        char line[1024] = {};
        bool wired = false;
        // The peer opens the line with a line ("?", which asks for nothing
        // here); a lone line end no longer reaches the application.
        if (!simbench::writeWithin(client, "?\r\n", ONLINE_WAIT_MS) || !simbench::nextChannelLine(line, wired, ONLINE_WAIT_MS))
            error = "the cable channel did not take the client's line end";
        for (int i = 0; error.empty() && i < samples; ++i)
        {
            const auto start = simbench::ClockT::now();
            if (!simbench::writeWithin(client, ONLINE_LINE, ONLINE_WAIT_MS) || !simbench::nextChannelLine(line, wired, ONLINE_WAIT_MS))
            {
                error = "the command line did not reach the application";
                break;
            }
            dispatchSerialCommand(line, main, wired);
            const std::string got = simbench::readLineWithin(client, ONLINE_WAIT_MS);
            command.push_back(simbench::microsSince(start));
            if (got != "BENCH,1,0,0\r\n")
                error = "the reply was " + got;
            reply = got;
        }
        ::close(client);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            command.clear();
            break;
        }
        echo = benchsupport::ptyEchoRoundTrips(ONLINE_LINE, samples);
    }
    if (command.empty() || echo.empty())
        return;
    state.SetLabel(reply.substr(0, reply.size() - 2));
    state.counters["command_median_us"] = percentile(command, 0.5);
    state.counters["echo_median_us"] = percentile(echo, 0.5);
    state.counters["command_p99_us"] = percentile(command, 0.99);
    state.counters["ratio"] = percentile(command, 0.5) / percentile(echo, 0.5);
}
BENCHMARK(BM_JobConfBesidePtyEcho)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
