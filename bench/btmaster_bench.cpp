// Two figures of the Bluetooth master and GNSS path, each in one run beside
// its reference:
//  - a request from the connected peripheral to its reply ("b" answered
//    "?") through the master channel's reader in data mode, beside the same
//    request on the cable port "COM4:" (both on pseudo-terminals; both
//    ports' reads end at a line end);
//  - GNSS answer recognition and handling per line (checksum test, type and
//    fields, the link's match and the handler) beside a bare XOR checksum
//    loop over the same line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/SerialBenchSupport.h"
#include "devices/channels/FComC.h"
#include "devices/gnss/KxrLinkC.h"
#include "devices/gnss/NmeaChecksum.h"
#include "devices/remote/FComMsgHandler.h"
#include "devices/wireless/BtMasterChannelC.h"
#include "platform/DebugOutput.h"
#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Microseconds from a request written on the board side of a port to its
// whole reply line; empty when a reply did not come.
std::vector<double> roundTrips(plat::PseudoTerminalC& pty, int samples)
{
    std::vector<double> us;
    for (int i = 0; i < samples; ++i)
    {
        const auto start = Clock::now();
        size_t written = 0;
        pty.writeMaster("b\r\n", 3, written);
        std::string reply;
        while (reply.find("\r\n") == std::string::npos)
        {
            if (!pty.waitMaster(2000))
                return {};
            char chunk[64];
            size_t got = 0;
            if (pty.readMaster(chunk, sizeof chunk, got))
                reply.append(chunk, got);
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return us;
}

void BM_PeripheralRequestBesideCable(benchmark::State& state)
{
    const bool brief = std::getenv("ORLA_BENCH_BRIEF") != nullptr;
    plat::setDebugOutputEnabled(false);
    std::string base;
    if (!benchsupport::makeBenchRoot("orla-btm-bench", base))
    {
        state.SkipWithError("no temporary instrument root");
        return;
    }
    plat::PseudoTerminalC cablePty;
    plat::PseudoTerminalC masterPty;
    cablePty.open();
    masterPty.open();
    plat::setPort(u"COM4:", cablePty.devicePath());
    plat::setPort(u"COM8:", masterPty.devicePath());
    FComC* cable = FComC::getInstance();
    BtMasterChannelC* master = BtMasterChannelC::getInstance();
    cable->init();
    master->init();
    if (!cable->start() || !master->start())
    {
        state.SkipWithError("a channel did not start");
    }
    else
    {
        // Connected: lines go to the dispatcher.
        master->setCommandMode(false);
        const int samples = brief ? 20 : 500;
        std::vector<double> viaMaster;
        std::vector<double> viaCable;
        for (auto _ : state)
        {
            viaCable = roundTrips(cablePty, samples);
            viaMaster = roundTrips(masterPty, samples);
        }
        if (viaCable.empty() || viaMaster.empty())
            state.SkipWithError("a reply did not come");
        const double masterUs = benchsupport::median(viaMaster);
        const double cableUs = benchsupport::median(viaCable);
        state.counters["peripheral_us"] = masterUs;
        state.counters["peripheral_p95_us"] = benchsupport::percentile(viaMaster, 0.95);
        state.counters["cable_us"] = cableUs;
        state.counters["ratio"] = cableUs > 0.0 ? masterUs / cableUs : 0.0;
    }
    master->stop();
    cable->stop();
    FComC::destroyInstance();
    plat::removePort(u"COM4:");
    plat::removePort(u"COM8:");
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_PeripheralRequestBesideCable)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GnssRecognitionBesideXor(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    KxrLinkC link;
    KxrLinkIC::install(&link);
    link.sendCommand("INF", 2, 1);
    FComMsgHandler handler;
    std::string line = "$PQRVR,INF,ORLA-GNSS,SIM0001,1.4.2,B2,MB-7,184,5,GREC,ANT-1,RTK,BOOT-3,3600,0";
    appendNmeaChecksum(line);
    const int rounds = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 2000 : 200000;
    double recogniseNs = 0.0;
    double xorNs = 0.0;
    int accepted = 0;
    volatile unsigned sink = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        for (int i = 0; i < rounds; ++i)
            accepted += handler.dispatchLine(line.c_str());
        recogniseNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
        start = Clock::now();
        for (int i = 0; i < rounds; ++i)
        {
            const size_t star = line.find('*');
            sink = sink + nmeaXor(line.data() + 1, star - 1);
        }
        xorNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
        link.waitAnswer(0);
    }
    KxrLinkIC::install(nullptr);
    if (accepted != rounds)
        state.SkipWithError("an answer was not accepted");
    state.counters["recognise_ns"] = recogniseNs;
    state.counters["xor_ns"] = xorNs;
    state.counters["ratio"] = xorNs > 0.0 ? recogniseNs / xorNs : 0.0;
}
BENCHMARK(BM_GnssRecognitionBesideXor)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
