#pragma once
#include <sched.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// A loaded machine for the runs that must hold under load: busy threads on
// one CPU for the helper's lifetime, and what a test starts through
// onLoadedCpu (a program under test, whose processes inherit the binding)
// competes with them there. One CPU, not all: the other tests of a parallel
// suite keep theirs and are not slowed into time-outs of their own.
class CpuLoadC
{
public:
    // threads busy threads on the CPU the calling thread runs on.
    explicit CpuLoadC(int threads);
    // Stops and joins the threads.
    ~CpuLoadC();
    CpuLoadC(const CpuLoadC&) = delete;
    CpuLoadC& operator=(const CpuLoadC&) = delete;

    int cpu() const { return m_cpu; }
    // Runs start with the calling thread bound to the loaded CPU (a process
    // it starts stays there), then gives the thread its CPUs back; start's
    // answer, false also when the binding failed.
    bool onLoadedCpu(const std::function<bool()>& start) const;

private:
    int m_cpu = 0;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};
