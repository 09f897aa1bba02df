/*
 * Spinning threads are pinned to the CPU the constructor ran on, and a caller can be moved there
 * for the length of one call. The affinity mask decides who competes; a shared stop flag ends the
 * spinning before the destructor joins.
 */
#include "support/CpuLoadC.h"

#include <pthread.h>

namespace
{
bool bindToCpu(pthread_t thread, int cpu)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return pthread_setaffinity_np(thread, sizeof one, &one) == 0;
}
} // namespace

CpuLoadC::CpuLoadC(int threads)
{
    const int current = sched_getcpu();
    m_cpu = current < 0 ? 0 : current;
    for (int i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] {
            // Volatile keeps the compiler from dropping the counting.
            volatile unsigned long spin = 0;
            while (!m_stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
        bindToCpu(m_threads.back().native_handle(), m_cpu);
    }
}

CpuLoadC::~CpuLoadC()
{
    m_stop = true;
    for (std::thread& t : m_threads)
        t.join();
}

bool CpuLoadC::onLoadedCpu(const std::function<bool()>& start) const
{
    // The mask is saved before binding, so a narrower set than all CPUs comes back as it was.
    cpu_set_t own;
    CPU_ZERO(&own);
    if (pthread_getaffinity_np(pthread_self(), sizeof own, &own) != 0 || !bindToCpu(pthread_self(), m_cpu))
        return false;
    const bool started = start();
    pthread_setaffinity_np(pthread_self(), sizeof own, &own);
    return started;
}
