// Remote requests to their replies over the pseudo-terminals, beside a plain
// pseudo-terminal echo round trip, in one run each: "%R1Q,5002:" (the listener's
// path) and "GET/PPM" (the dispatcher's text command and a pool read) sent
// by an outside program on the cable port's client end, until the whole
// reply line is back. The channel's reader ends its read as soon as a line
// has arrived (its 5 ms read time-out only ends a line without an end).
// Each ratio is given against the echo; both sides write a line and wait for
// the whole line back, neither waits out a read time-out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/channels/FComC.h"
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
using benchsupport::relayEchoRoundTrips;
using benchsupport::writeAll;
int g_samples = 300;

// Microseconds from the client's write of the request to its whole reply.
std::vector<double> requestReplies(const std::string& clientPath, const std::string& request)
{
    int client = ::open(clientPath.c_str(), O_RDWR | O_NOCTTY);
    std::vector<double> us;
    char buf[256];
    for (int i = 0; i < g_samples; ++i)
    {
        auto start = Clock::now();
        writeAll(client, request.data(), request.size());
        std::string reply;
        while (reply.find("\r\n") == std::string::npos)
        {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            ssize_t n = ::read(client, buf, sizeof buf);
            if (n > 0)
                reply.append(buf, size_t(n));
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(client);
    return us;
}

// The cable channel on a null-modem link in a temporary root with the
// default pools; the client end's path, or empty when it did not come up.
class RemoteBenchRigC
{
public:
    std::string start()
    {
        plat::setDebugOutputEnabled(false);
        namespace fs = std::filesystem;
        m_base = (fs::temp_directory_path() / "orla-remote-bench-XXXXXX").string();
        if (::mkdtemp(m_base.data()) == nullptr || plat::setInstrumentRoot(m_base) != plat::Rc::Ok)
            return {};
        fs::create_directories(m_base + "/Windows");
        fs::create_directories(m_base + "/Internal Memory/System");
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf", "DeviceProperties.txt"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, m_base + "/Windows/" + name);
        CPLMgr::getInstance()->init();
        SPLMgrC::getInstance()->init();
        EventMgrC::getInstance()->init();
        m_link.open();
        plat::setPort(u"COM4:", m_link.instrumentPath());
        FComC* channel = FComC::getInstance();
        if (!channel->init() || !channel->start())
            return {};
        return m_link.clientPath();
    }
    void stop()
    {
        FComC::destroyInstance();
        EventMgrC::getInstance()->cleanup();
        EventMgrC::destroyInstance();
        SPLMgrC::destroyInstance();
        CPLMgr::destroyInstance();
        m_link.close();
        plat::removePort(u"COM4:");
        plat::clearInstrumentRoot();
        std::filesystem::remove_all(m_base);
    }

private:
    std::string m_base;
    plat::NullModemLinkC m_link;
};

// The rig started for a benchmark (fewer samples in the brief run); empty,
// with the benchmark skipped, when the channel did not come up.
std::string startRig(benchmark::State& state, RemoteBenchRigC& rig)
{
    if (std::getenv("ORLA_BENCH_BRIEF") != nullptr)
        g_samples = 30;
    const std::string client = rig.start();
    if (client.empty())
        state.SkipWithError("the channel did not come up");
    return client;
}

void BM_RequestToReplyBesidePtyEcho(benchmark::State& state)
{
    RemoteBenchRigC rig;
    const std::string client = startRig(state, rig);
    if (client.empty())
        return;
    std::vector<double> echo, rpc, text;
    for (auto _ : state)
    {
        echo = ptyEchoRoundTrips("%R1Q,5002:\r\n", g_samples);
        rpc = requestReplies(client, "%R1Q,5002:\r\n");
        text = requestReplies(client, "GET/PPM\r\n");
    }
    rig.stop();

    state.counters["echo_median_us"] = percentile(echo, 0.5);
    state.counters["echo_p99_us"] = percentile(echo, 0.99);
    state.counters["rpc_median_us"] = percentile(rpc, 0.5);
    state.counters["rpc_p99_us"] = percentile(rpc, 0.99);
    state.counters["text_median_us"] = percentile(text, 0.5);
    state.counters["text_p99_us"] = percentile(text, 0.99);
    state.counters["rpc_median_ratio"] = percentile(rpc, 0.5) / percentile(echo, 0.5);
    state.counters["text_median_ratio"] = percentile(text, 0.5) / percentile(echo, 0.5);
}
BENCHMARK(BM_RequestToReplyBesidePtyEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

// A cheap request ("%F1Q,5003:", the serial number) on the cable, beside an
// echo through a relay shaped like the cable's null-modem link, measured in
// the same run: the ratio of the medians is what the cable's own handling
// costs (goal: at most 5).
void BM_CableRequestBesideRelayEcho(benchmark::State& state)
{
    RemoteBenchRigC rig;
    const std::string client = startRig(state, rig);
    if (client.empty())
        return;
    std::vector<double> echo, cable;
    for (auto _ : state)
    {
        echo = relayEchoRoundTrips("%F1Q,5003:\r\n", g_samples);
        cable = requestReplies(client, "%F1Q,5003:\r\n");
    }
    rig.stop();
    if (echo.empty())
    {
        state.SkipWithError("no relay for the echo");
        return;
    }

    state.counters["relay_echo_median_us"] = percentile(echo, 0.5);
    state.counters["cable_median_us"] = percentile(cable, 0.5);
    state.counters["cable_p99_us"] = percentile(cable, 0.99);
    state.counters["median_ratio"] = percentile(cable, 0.5) / percentile(echo, 0.5);
}
BENCHMARK(BM_CableRequestBesideRelayEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

// "%F1Q,12024:" (angles, tilts, field 8 and the clock: four pool reads and a
// formatted reply) one after the other: requests answered per second, beside
// plain pseudo-terminal echo round trips per second of the same line length.
void BM_AngleRequestsPerSecondBesidePtyEcho(benchmark::State& state)
{
    RemoteBenchRigC rig;
    const std::string client = startRig(state, rig);
    if (client.empty())
        return;
    std::vector<double> echo, request;
    for (auto _ : state)
    {
        echo = ptyEchoRoundTrips("%R1Q,5002:\r\n", g_samples);
        request = requestReplies(client, "%F1Q,12024:\r\n");
    }
    rig.stop();
    auto perSecond = [](const std::vector<double>& us) {
        double total = 0.0;
        for (double u : us)
            total += u;
        return total > 0.0 ? double(us.size()) * 1e6 / total : 0.0;
    };
    state.counters["requests_per_s"] = perSecond(request);
    state.counters["echo_per_s"] = perSecond(echo);
    state.counters["request_median_us"] = percentile(request, 0.5);
    state.counters["echo_median_us"] = percentile(echo, 0.5);
    state.counters["echo_to_request_ratio"] = perSecond(echo) / std::max(perSecond(request), 1e-9);
}
BENCHMARK(BM_AngleRequestsPerSecondBesidePtyEcho)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
