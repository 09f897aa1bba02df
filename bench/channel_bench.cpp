// A line from an outside program to the channel's dispatcher, beside a plain
// pseudo-terminal echo round trip, in one run. The channel's path: client
// write, null-modem relay, the reader's wait and its read (which ends once a
// line has arrived, else at its 5 ms read time-out), the line cut and the
// text-line event that dispatchLine queues. The two medians stand side by
// side, with no ratio: the echo waits for no read time-out and does none of
// the channel's work, so their quotient says nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/channels/FComVirtualC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "platform/PortMap.h"
#include "bench/support/SerialBenchSupport.h"
#include "platform/PseudoTerminalC.h"

namespace
{
using Clock = std::chrono::steady_clock;
using benchsupport::percentile;
using benchsupport::ptyEchoRoundTrips;
using benchsupport::writeAll;
constexpr int SAMPLES = 300;

// Microseconds from the client's write to the queued text line.
std::vector<double> channelLines(const std::string& clientPath)
{
    int client = ::open(clientPath.c_str(), O_RDWR | O_NOCTTY);
    std::vector<double> us;
    const char line[] = "SURVEY,11\r\n";
    char buf[1100];
    for (int i = 0; i < SAMPLES; ++i)
    {
        auto start = Clock::now();
        writeAll(client, line, sizeof line - 1);
        while (EventMgrC::getInstance()->receiveRS232Message(buf, sizeof buf) != 0)
        {
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(client);
    return us;
}

void BM_LineToDispatchBesidePtyEcho(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    std::string base = (std::filesystem::temp_directory_path() / "orla-channel-bench-XXXXXX").string();
    if (::mkdtemp(base.data()) == nullptr || plat::setInstrumentRoot(base) != plat::Rc::Ok)
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    plat::NullModemLinkC link;
    link.open();
    plat::setPort(u"COM6:", link.instrumentPath());
    EventMgrC::getInstance()->init();
    FComVirtualC* channel = FComVirtualC::getInstance();
    if (!channel->init() || !channel->start())
    {
        state.SkipWithError("the channel did not come up");
        return;
    }
    std::vector<double> echo;
    std::vector<double> lines;
    for (auto _ : state)
    {
        echo = ptyEchoRoundTrips("SURVEY,11\r\n", SAMPLES);
        lines = channelLines(link.clientPath());
    }
    FComVirtualC::destroyInstance();
    EventMgrC::getInstance()->cleanup();
    EventMgrC::destroyInstance();
    link.close();
    plat::clearInstrumentRoot();
    std::filesystem::remove_all(base);

    state.counters["line_median_us"] = percentile(lines, 0.5);
    state.counters["line_p99_us"] = percentile(lines, 0.99);
    state.counters["echo_median_us"] = percentile(echo, 0.5);
    state.counters["echo_p99_us"] = percentile(echo, 0.99);
}
BENCHMARK(BM_LineToDispatchBesidePtyEcho)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
