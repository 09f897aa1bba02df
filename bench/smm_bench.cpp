// The main board's angle path beside a bare round trip with the same
// simulated board, in one run. The controller's cycle is exactly one "AT:0"
// written, the board's line read (the port's read ends 5 ms after the last
// byte, as its time-outs are set), split, computed and written to system
// value 21; the reader then writes the next "AT:0" at once. So the mean
// cycle is the time from "AT:0" written to system value 21 updated, and its
// inverse the angle updates a second with a board that answers at once.
//
// The main-board pass-through "%F1Q,10000:" from an outside client's write
// on the cable port to its whole reply, beside the direct "FV:0" exchange
// with the same simulated board, in one run: the request waits for the
// reader's current angle exchange, goes out between two of them, and comes
// back through the channel's 5 ms read time-out.
//
// Each path's figure stands beside the bare exchange's median, with no
// ratio: the bare exchange waits for none of the ports' reads (the board's
// 5 ms read interval, for the request also the cable's 5 ms read) and does
// none of the path's work, so their quotient says nothing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "bench/support/SerialBenchSupport.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/channels/FComC.h"
#include "devices/sensors/SMMCtrlC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"
#include "platform/SerialDeviceC.h"
#include "sim/SimMainBoardC.h"

namespace
{
using Clock = std::chrono::steady_clock;

void BM_AngleUpdateBesideBareRoundTrip(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("orla-smm-bench", base))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    EventMgrC::getInstance()->init();
    TMCMgrC::getInstance()->init();

    plat::PseudoTerminalC pty;
    pty.open();
    plat::setPort(u"COM2:", pty.devicePath());
    SimSceneC scene;
    scene.rate = 0.0; // answers at once
    SimMainBoardC board(pty, scene);
    board.aim(0.7, 1.4);
    board.start();

    const int samples = brief ? 50 : 2000;
    const auto window = std::chrono::milliseconds(brief ? 200 : 3000);
    std::vector<double> bare;
    uint64_t lines = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        bare = benchsupport::bareLineRoundTrips(u"COM2:", "AT:0\r\n", samples);
        SMMCtrlC* smm = SMMCtrlC::getInstance();
        if (!smm->init() || !smm->startReader())
        {
            state.SkipWithError("the controller did not come up");
            break;
        }
        // Past the start-up exchange.
        while (board.angleLines() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const uint64_t from = board.angleLines();
        auto start = Clock::now();
        std::this_thread::sleep_for(window);
        lines = board.angleLines() - from;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        smm->stop();
    }
    board.stop();
    SMMCtrlC::destroyInstance();
    TMCMgrC::destroyInstance();
    SPLMgrC::destroyInstance();
    EventMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    plat::removePort(u"COM2:");
    plat::clearInstrumentRoot();
    std::filesystem::remove_all(base);

    const double cycleUs = lines > 0 ? seconds * 1e6 / double(lines) : 0.0;
    state.counters["bare_median_us"] = benchsupport::median(bare);
    state.counters["update_mean_us"] = cycleUs;
    state.counters["updates_per_s"] = lines > 0 ? double(lines) / seconds : 0.0;
}
BENCHMARK(BM_AngleUpdateBesideBareRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

// Microseconds from the client's write of the request to its whole reply.
std::vector<double> smmBenchRequestReplies(const std::string& clientPath, const std::string& request, int samples,
                                           std::string& lastReply)
{
    std::vector<double> us;
    const int client = ::open(clientPath.c_str(), O_RDWR | O_NOCTTY);
    if (client < 0)
        return us;
    char buf[256];
    for (int i = 0; i < samples; ++i)
    {
        const auto start = Clock::now();
        size_t done = 0;
        while (done < request.size())
        {
            const ssize_t n = ::write(client, request.data() + done, request.size() - done);
            if (n > 0)
                done += size_t(n);
        }
        std::string reply;
        while (reply.find("\r\n") == std::string::npos)
        {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0)
                break;
            const ssize_t n = ::read(client, buf, sizeof buf);
            if (n > 0)
                reply.append(buf, size_t(n));
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        lastReply = reply;
    }
    ::close(client);
    return us;
}

void BM_BoardVersionRequestBesideDirectExchange(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("orla-smm-request-bench", base))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    CPLMgr::getInstance()->init();
    SPLMgrC::getInstance()->init();
    EventMgrC::getInstance()->init();
    TMCMgrC::getInstance()->init();

    plat::PseudoTerminalC pty;
    pty.open();
    plat::setPort(u"COM2:", pty.devicePath());
    SimSceneC scene;
    scene.rate = 0.0;
    SimMainBoardC board(pty, scene);
    board.start();
    plat::NullModemLinkC link;
    link.open();
    plat::setPort(u"COM4:", link.instrumentPath());

    const int samples = brief ? 20 : 500;
    std::vector<double> direct, requests;
    std::string reply;
    for (auto _ : state)
    {
        direct = benchsupport::bareLineRoundTrips(u"COM2:", "FV:0\r\n", samples);
        SMMCtrlC* smm = SMMCtrlC::getInstance();
        FComC* channel = FComC::getInstance();
        if (!smm->init() || !smm->startReader() || !channel->init() || !channel->start())
        {
            state.SkipWithError("the controller or the cable channel did not come up");
            break;
        }
        while (board.angleLines() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        requests = smmBenchRequestReplies(link.clientPath(), "%F1Q,10000:\r\n", samples, reply);
        smm->stop();
    }
    FComC::destroyInstance();
    board.stop();
    SMMCtrlC::destroyInstance();
    TMCMgrC::destroyInstance();
    EventMgrC::getInstance()->cleanup();
    EventMgrC::destroyInstance();
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    link.close();
    plat::removePort(u"COM4:");
    plat::removePort(u"COM2:");
    plat::clearInstrumentRoot();
    std::filesystem::remove_all(base);
    if (reply.rfind("%F1P,0,0:0,", 0) != 0)
    {
        state.SkipWithError(("the board's version did not come back: " + reply).c_str());
        return;
    }
    state.counters["direct_median_us"] = benchsupport::median(direct);
    state.counters["request_median_us"] = benchsupport::median(requests);
}
BENCHMARK(BM_BoardVersionRequestBesideDirectExchange)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
