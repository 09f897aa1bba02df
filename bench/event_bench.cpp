// The event path from a producer thread to the application thread, beside
// its raw reference: the same hand-over of one value between the same two
// threads through a plain mutex and condition variable ("ratio").
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>
#include "devices/EventMgr/EventMgrC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSKeyEventC.h"
#include "platform/DebugOutput.h"

namespace
{
using ClockT = std::chrono::steady_clock;

// A producer thread that sends once for every round the consumer starts,
// noting the time just before it sends; stopped and joined by its destructor.
class RoundProducerT
{
public:
    template <class SendT>
    explicit RoundProducerT(SendT send)
        : m_thread([this, send] {
              int seen = 0;
              while (!m_stop)
              {
                  if (m_round.load() == seen)
                  {
                      std::this_thread::yield();
                      continue;
                  }
                  seen = m_round.load();
                  m_sentAt = ClockT::now().time_since_epoch().count();
                  send();
              }
          })
    {
    }
    ~RoundProducerT()
    {
        m_stop = true;
        m_thread.join();
    }
    void nextRound() { m_round.fetch_add(1); }
    // Nanoseconds since the last send.
    double sinceSent() const
    {
        return static_cast<double>(ClockT::now().time_since_epoch().count() - m_sentAt.load());
    }

private:
    std::atomic<int64_t> m_sentAt{0};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_round{0};
    std::thread m_thread;
};

// Median nanoseconds from a producer thread handing one value over through a
// plain mutex and condition variable until the waiting thread has it, rounds
// times; the producer waits for its turn as the event benchmark's does.
double plainHandOverMedianNs(int rounds)
{
    std::mutex lock;
    std::condition_variable ready;
    bool pending = false;
    std::vector<double> latencies;
    {
        RoundProducerT producer([&] {
            {
                std::lock_guard<std::mutex> guard(lock);
                pending = true;
            }
            ready.notify_one();
        });
        for (int i = 0; i < rounds; ++i)
        {
            producer.nextRound();
            std::unique_lock<std::mutex> wait(lock);
            ready.wait(wait, [&] { return pending; });
            pending = false;
            latencies.push_back(producer.sinceSent());
        }
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies.empty() ? 0.0 : latencies[latencies.size() / 2];
}

// AddEvent of a key on one thread until WaitOnEvent returns it on another;
// reports the median latency, and the plain hand-over's as its reference.
void BM_AddEventToWaitOnEvent(benchmark::State& state)
{
    plat::setDebugOutputEnabled(false);
    CDunvInterface* dunv = CDunvInterface::GetInstance();
    EventMgrC::getInstance()->init();
    std::vector<double> latencies;
    {
        RoundProducerT producer([dunv] { dunv->AddEvent(ADD_EVENT_KEY, 5, 0, 0); });
        for (auto _ : state)
        {
            producer.nextRound();
            short k = 20, t = 24, l = 24, e = 24, p = 24, m = 24, me = 24, ti = 24;
            dunv->WaitOnEvent(-1, false, k, t, l, e, p, m, me, ti);
            const double latency = producer.sinceSent();
            unsigned short key = 0;
            dunv->GetKey(0, key);
            latencies.push_back(latency);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? 0.0 : latencies[latencies.size() / 2];
    const double plain = plainHandOverMedianNs(static_cast<int>(std::min<int64_t>(state.iterations(), 100000)));
    state.counters["median_ns"] = median;
    state.counters["plain_handover_median_ns"] = plain;
    state.counters["ratio"] = plain > 0.0 ? median / plain : 0.0;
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
