// The event path from a producer thread to the application thread.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSKeyEventC.h"
#include "platform/DebugOutput.h"

namespace
{
using ClockT = std::chrono::steady_clock;

// AddEvent of a key on one thread until WaitOnEvent returns it on another;
// reports the median latency.
void BM_AddEventToWaitOnEvent(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EventMgrC::getInstance()->init();
    std::atomic<int64_t> sentAt{0};
    std::atomic<bool> stop{false};
    std::atomic<int> round{0};
    std::vector<double> latencies;
    std::thread producer([&] {
        int seen = 0;
        while (!stop)
        {
            if (round.load() == seen)
            {
                std::this_thread::yield();
                continue;
            }
            seen = round.load();
            sentAt = ClockT::now().time_since_epoch().count();
            dunv->AddEvent(ADD_EVENT_KEY, 5, 0, 0);
        }
    });
    for (auto _ : state)
    {
        round.fetch_add(1);
        short k = 20, t = 24, l = 24, e = 24, p = 24, m = 24, me = 24, ti = 24;
        dunv->WaitOnEvent(-1, false, k, t, l, e, p, m, me, ti);
        const int64_t now = ClockT::now().time_since_epoch().count();
        unsigned short key = 0;
        dunv->GetKey(0, key);
        latencies.push_back(static_cast<double>(now - sentAt.load()));
    }
    stop = true;
    producer.join();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        state.counters["median_ns"] = latencies[latencies.size() / 2];
    EventMgrC::getInstance()->cleanup();
}
BENCHMARK(BM_AddEventToWaitOnEvent)->UseRealTime();

// SendEvent and GetKey on one thread: the cost of queueing and taking one event.
void BM_SendEventGetKey(benchmark::State& state)
{
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EventMgrC::getInstance()->init();
    TSKeyEventC event(60);
    unsigned short key = 0;
    for (auto _ : state)
    {
        dunv->SendEvent(event);
        dunv->GetKey(0, key);
        benchmark::DoNotOptimize(key);
    }
    EventMgrC::getInstance()->cleanup();
}
BENCHMARK(BM_SendEventGetKey);

// A waiting consumer must sleep: CPU time spent in a 200 ms WaitOnEvent with
// a pending event of a queue it did not ask for.
void BM_IdleWaitCpu(benchmark::State& state)
{
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EventMgrC::getInstance()->init();
    dunv->AddEvent(ADD_EVENT_TOUCH, 1, 1, 0); // pending, not asked for below
    double cpuMs = 0;
    for (auto _ : state)
    {
        const std::clock_t start = std::clock();
        short k = 20, t = 24, l = 24, e = 24, p = 24, m = 24, me = 24, ti = 24;
        dunv->WaitOnEvent(200, false, k, t, l, e, p, m, me, ti);
        cpuMs += 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_ms_per_wait"] = cpuMs / static_cast<double>(state.iterations());
    EventMgrC::getInstance()->cleanup();
}
BENCHMARK(BM_IdleWaitCpu)->Iterations(5)->UseRealTime();
} // namespace
