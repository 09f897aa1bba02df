#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/ClockC.h"

// Real time, except that it leaps over the sleeps of one thread: while that
// thread is blocked in a sleep, the clock moves on in steps until the sleep
// is over. Everything else (the other threads' time-outs and polls, peers
// that answer in real time) keeps running on real time, so only the pauses
// the named thread takes for a device to settle stop costing the test's wall
// time. Leaps only while installed.
class LeapClockC : public plat::ClockIC
{
public:
    explicit LeapClockC(std::thread::id sleeper, uint64_t stepMs = 50);
    ~LeapClockC() override;
    LeapClockC(const LeapClockC&) = delete;
    LeapClockC& operator=(const LeapClockC&) = delete;

    uint64_t nowMs() const override { return m_real.nowMs() + m_leapt.load(); }
    int64_t utcMs() const override { return m_real.utcMs() + int64_t(m_leapt.load()); }
    bool isManual() const override { return false; }

    // Milliseconds leapt so far.
    uint64_t leapt() const { return m_leapt.load(); }

private:
    void watch();

    const plat::RealClockC m_real;
    const std::thread::id m_sleeper;
    const uint64_t m_step;
    std::atomic<uint64_t> m_leapt{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
