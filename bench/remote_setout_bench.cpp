// The coordinates request of the remote set-out mode (status 215 = 16, then
// the answer the main object gives for 216 = 1): the status written, the
// single distance on the simulated EDM, the values read, the "U" line built,
// framed with its XOR checksum and sent over the cable's null-modem link
// until the outside end has read it; beside the bare single distance
// (devMeasDist, devWaitOnDist) of the same EDM. One run; "ratio" is the
// request's median over the bare distance's. Every wait on the cable is
// bounded: a line that does not arrive ends the run with an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "app/exchange/export/ExchangeFormatsC.h"
#include "app/framework/DevFacade.h"
#include "app/online/RemoteSetout.h"
#include "bench/support/SimBenchSupport.h"
#include "devices/channels/ChannelLauncherC.h"
#include "devices/channels/ComChannelHolderC.h"
#include "sim/InstrumentSimC.h"

namespace
{
using benchsupport::percentile;
constexpr int SAMPLES = 100;
constexpr int BRIEF_SAMPLES = 5;
constexpr int LINE_WAIT_MS = 20000;
constexpr long DISTANCE_WAIT_MS = 15000;


// The next line on the client end that begins with the letter, within the
// line wait; empty when none came.
std::string readLineStarting(int fd, char first)
{
    const auto deadline = simbench::ClockT::now() + std::chrono::milliseconds(LINE_WAIT_MS);
    while (simbench::ClockT::now() < deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - simbench::ClockT::now());
        const std::string line = simbench::readLineWithin(fd, static_cast<int>(left.count()) + 1);
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 && line[0] == first)
            return line;
    }
    return {};
}

void BM_CoordinatesRequestBesideBareDistance(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? BRIEF_SAMPLES : SAMPLES;
    std::vector<double> request;
    std::vector<double> bare;
    std::string sent;
    for (auto _ : state)
    {
        // Linked statically, the serial channels take their slot only by name.
        ChannelLauncherC::installIfEmpty();
        simbench::InstrumentRigC rig("orla-remote-setout-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        ExchangeFormatsC::installIfEmpty();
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
        devSetStatus(40, 2);
        devSetStatus(41, 0);
        std::string error;
        // Peers open the line with a line end; the cable channel then answers on it.
        if (!simbench::writeWithin(client, "\r\n", LINE_WAIT_MS))
            error = "the cable did not take the client's line end";
        const auto deadline = simbench::ClockT::now() + std::chrono::milliseconds(LINE_WAIT_MS);
        while (error.empty() && ComChannelHolderC::getInstance()->channel() == nullptr)
        {
            if (simbench::ClockT::now() >= deadline)
                error = "the cable channel did not take the client's line end";
            devWait(1);
        }
        for (int i = 0; error.empty() && i < samples; ++i)
        {
            auto start = simbench::ClockT::now();
            devSetStatus(SETOUT_REQUEST_STATUS, 16);
            measureAndReplySetout(true, 0.0);
            const std::string got = readLineStarting(client, 'U');
            request.push_back(simbench::microsSince(start));

            start = simbench::ClockT::now();
            const bool measured = devMeasDist(static_cast<TMC_MEASURE_PRG>(14), false) == 0 &&
                                  devWaitOnDist(DISTANCE_WAIT_MS) == 0;
            bare.push_back(simbench::microsSince(start));
            if (got.empty())
                error = "no coordinates line reached the cable";
            else if (!measured)
                error = "the bare distance failed";
            sent = got;
        }
        ::close(client);
        ExchangeFormatsC::destroyInstance();
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            request.clear();
            break;
        }
    }
    if (request.empty() || bare.empty())
        return;
    // The line without its ETX and line end.
    state.SetLabel(sent.substr(0, sent.size() - 3));
    state.counters["request_median_us"] = percentile(request, 0.5);
    state.counters["bare_median_us"] = percentile(bare, 0.5);
    state.counters["request_p99_us"] = percentile(request, 0.99);
    state.counters["ratio"] = percentile(request, 0.5) / percentile(bare, 0.5);
}
BENCHMARK(BM_CoordinatesRequestBesideBareDistance)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
