// A PUT line of remote mode end to end: the design height written by the
// client on the cable's null-modem link, taken by the cable channel, handed
// to the remote word hook as the event source hands it, its request taken
// by the stake-out as the coordinate dialog takes it (the design height
// read from the temporary pool, the calculation brought up to date and the
// differences recomputed); beside the same value written with
// devSetTempPoolData and the same update called directly. One run on the
// simulated instrument; "ratio" is the line's median over the direct path's.
// Every wait is bounded: a line that does not come ends the run with an
// error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/online/RemoteWords.h"
#include "app/services/StakeoutCalcC.h"
#include "bench/support/SerialBenchSupport.h"
#include "bench/support/SimBenchSupport.h"
#include "devices/channels/ChannelLauncherC.h"
#include "platform/CoreTypes.h"
#include "sim/InstrumentSimC.h"

namespace
{
using benchsupport::percentile;
constexpr int REMOTE_SAMPLES = 200;
constexpr int REMOTE_BRIEF_SAMPLES = 10;
constexpr int REMOTE_WAIT_MS = 2000;



double remoteTemp(unsigned short id)
{
    char* text = nullptr;
    double display = 0.0;
    double stored = INVALID_DOUBLE;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    if (devGetTempPoolData(id, text, display, stored, kind, precision) != 0 || kind == SPL_UNIT_TEXT)
        return INVALID_DOUBLE;
    return stored;
}

// The coordinate dialog's answer to request 4.
void takeDesignHeight(StakeoutCalcC& calc)
{
    calc.m_target.h = remoteTemp(83);
    calc.updateAndCompute(0);
}

void BM_PutLineBesideDirectUpdate(benchmark::State& state)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? REMOTE_BRIEF_SAMPLES : REMOTE_SAMPLES;
    std::vector<double> line;
    std::vector<double> direct;
    double lastDifference = INVALID_DOUBLE;
    for (auto _ : state)
    {
        ChannelLauncherC::installIfEmpty();
        simbench::InstrumentRigC rig("orla-remote-stakeout-bench");
        if (!rig.up())
        {
            state.SkipWithError("the simulated instrument did not come up");
            break;
        }
        for (auto [id, value] : {std::pair<unsigned short, double>{84, 1000.0}, {85, 2000.0}, {86, 100.0}})
            devSetSysValue(id, value, false);
        devSetStatus(250, 1);
        devCleanTempPool();
        devSetTempPoolData(81, nullptr, 1000.0, SPL_UNIT_COORDINATE, 3, false);
        devSetTempPoolData(82, nullptr, 2100.0, SPL_UNIT_COORDINATE, 3, false);
        std::uint8_t noAnswer = 0;
        onRemoteSerialLine("SETOUT", noAnswer, 0);
        StakeoutCalcC calc;
        calc.m_selectOnInit = false;
        calc.init();
        calc.m_target.e = 1000.0;
        calc.m_target.n = 2100.0;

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
        std::string error;
        char received[1024] = {};
        bool wired = false;
        // The client opens the line with a line ("?", which asks for nothing
        // here); a lone line end no longer reaches the application.
        if (!simbench::writeWithin(client, "?\r\n", REMOTE_WAIT_MS) ||
            !simbench::nextChannelLine(received, wired, REMOTE_WAIT_MS))
            error = "the cable channel did not take the client's line end";
        for (int i = 0; error.empty() && i < samples; ++i)
        {
            // A new height each time, so that every line brings a change.
            const double height = 100.0 + 0.001 * (i + 1);
            char text[64] = {};
            std::snprintf(text, sizeof text, "PUT/83...0+%08ld\r\n", static_cast<long>(height * 1000.0 + 0.5));
            const auto start = simbench::ClockT::now();
            if (!simbench::writeWithin(client, text, REMOTE_WAIT_MS) ||
                !simbench::nextChannelLine(received, wired, REMOTE_WAIT_MS))
            {
                error = "the PUT line did not reach the application";
                break;
            }
            if (onRemoteSerialLine(received, noAnswer, 1) != 0 || getRemoteRequest() != REMOTE_REQUEST_DESIGN_HEIGHT)
            {
                error = std::string("the line gave no request 4: ") + received;
                break;
            }
            takeDesignHeight(calc);
            line.push_back(simbench::microsSince(start));
            lastDifference = calc.m_deltaHeight;

            const auto before = simbench::ClockT::now();
            devSetTempPoolData(83, nullptr, height, SPL_UNIT_COORDINATE, 3, false);
            takeDesignHeight(calc);
            direct.push_back(simbench::microsSince(before));
        }
        ::close(client);
        devSetStatus(250, 0);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            line.clear();
            break;
        }
    }
    if (line.empty() || direct.empty())
        return;
    state.counters["line_median_us"] = percentile(line, 0.5);
    state.counters["direct_median_us"] = percentile(direct, 0.5);
    state.counters["line_p99_us"] = percentile(line, 0.99);
    state.counters["ratio"] = percentile(line, 0.5) / percentile(direct, 0.5);
    state.counters["height_difference_valid"] = lastDifference < INVALID_DOUBLE ? 1 : 0;
}
BENCHMARK(BM_PutLineBesideDirectUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
