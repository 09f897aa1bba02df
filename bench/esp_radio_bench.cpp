// A remote request ("%R1Q,5002:") from the phone's BLE link to its whole
// reply beside the same request on the cable port, and the same from a
// client of the module's TCP server, each pair in one run. The radio path is
// the whole one: the simulated module's "+WRITE" or "+IPD" record on COM5:,
// the module channel's read (5 ms read time-out), the engine's update pass
// (its 10 ms poll), the data thread's dispatch, and the reply through the
// module (send command, prompt, data; over TCP also "SEND OK"). "ratio" is
// radio over cable.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/SerialBenchSupport.h"
#include "devices/channels/FComC.h"
#include "devices/wireless/BTEspMgr.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "platform/RadioModuleDriverC.h"
#include "sim/InstrumentSimC.h"

namespace
{
using Clock = std::chrono::steady_clock;
const std::string ESPRADIO_REQUEST = "%R1Q,5002:\r\n";

// Microseconds from the client's write of the request to its whole reply;
// failed counts replies that did not come.
std::vector<double> espRadioReplies(const std::string& path, int samples, int& failed)
{
    std::vector<double> us;
    const int client = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (client < 0)
    {
        ++failed;
        return us;
    }
    char buf[256];
    for (int i = 0; i < samples; ++i)
    {
        const auto start = Clock::now();
        benchsupport::writeAll(client, ESPRADIO_REQUEST.data(), ESPRADIO_REQUEST.size());
        std::string reply;
        while (reply.find("\r\n") == std::string::npos)
        {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            const ssize_t n = ::read(client, buf, sizeof buf);
            if (n > 0)
                reply.append(buf, size_t(n));
        }
        if (reply != "%R1P,0,0:0\r\n")
            ++failed;
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ::close(client);
    return us;
}

// The instrument's cable channel and radio module on the simulator's ports.
class EspRadioRigC
{
public:
    bool start()
    {
        plat::setDebugOutputEnabled(false);
        if (!benchsupport::makeBenchRoot("orla-esp-radio-bench", m_base))
            return false;
        plat::RadioModuleDriverC::instance().reset();
        if (m_sim.start(SimSceneC()) != plat::Rc::Ok)
            return false;
        FComC* cable = FComC::getInstance();
        if (!cable->init() || !cable->start())
            return false;
        m_mgr = BTEspMgr::getInstance();
        m_mgr->init();
        return true;
    }
    void stop()
    {
        if (m_mgr != nullptr)
        {
            m_mgr->stopBle();
            m_mgr->stopWifi();
            BTEspMgr::destroyInstance();
        }
        FComC::destroyInstance();
        m_sim.stop();
        plat::RadioModuleDriverC::instance().reset();
        plat::clearInstrumentRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }
    BTEspMgr* mgr() { return m_mgr; }
    std::string link(const char16_t* name) const { return InstrumentSimC::clientLinkPath(name); }

private:
    std::string m_base;
    InstrumentSimC m_sim;
    BTEspMgr* m_mgr = nullptr;
};

void espRadioCounters(benchmark::State& state, const std::vector<double>& radio, const std::vector<double>& cable)
{
    const double radioUs = benchsupport::median(radio);
    const double cableUs = benchsupport::median(cable);
    state.counters["radio_us"] = radioUs;
    state.counters["radio_p95_us"] = benchsupport::percentile(radio, 0.95);
    state.counters["cable_us"] = cableUs;
    state.counters["ratio"] = cableUs > 0.0 ? radioUs / cableUs : 0.0;
}

// The cable's and the radio peer's round trips after start brought the radio up.
void espRadioBesideCable(benchmark::State& state, const char16_t* peer, const std::function<bool(BTEspMgr&)>& start)
{
    const int samples = std::getenv("ORLA_BENCH_BRIEF") != nullptr ? 10 : 200;
    EspRadioRigC rig;
    if (!rig.start() || !start(*rig.mgr()))
    {
        state.SkipWithError("the rig did not come up");
        rig.stop();
        return;
    }
    std::vector<double> radio, cable;
    int failed = 0;
    for (auto _ : state)
    {
        cable = espRadioReplies(rig.link(u"COM4:"), samples, failed);
        radio = espRadioReplies(rig.link(peer), samples, failed);
    }
    rig.stop();
    if (failed > 0)
        state.SkipWithError("a request was not answered");
    espRadioCounters(state, radio, cable);
}

void BM_PhoneRequestBesideCable(benchmark::State& state)
{
    espRadioBesideCable(state, u"BLE", [](BTEspMgr& mgr) { return mgr.startBle() == 1; });
}
BENCHMARK(BM_PhoneRequestBesideCable)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TcpRequestBesideCable(benchmark::State& state)
{
    espRadioBesideCable(state, u"TCP", [](BTEspMgr& mgr) {
        char ssid[] = "orla-net";
        char password[] = "any";
        char address[16] = {};
        return mgr.startWifi(1) == 1 && mgr.connectWifi(ssid, password, address) == 1;
    });
}
BENCHMARK(BM_TcpRequestBesideCable)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
