#pragma once
#include <cstdint>

// The handle of one periodic device event timer, held by value by whoever
// uses a timer. The id is the slot (1 to 10) the device services gave, which
// timer events carry; -1 while not running. The owner stops it in its
// destructor.
class EventTimerT
{
public:
    explicit EventTimerT(std::int32_t period = 0);

    std::int16_t getId() const { return m_id; }
    std::int32_t getPeriod() const { return m_period; }
    bool isRunning() const { return m_id != -1; }

    // Stores the period and (re)starts the timer with it; period 0 leaves
    // it stopped. A refused set leaves the id -1.
    void start(std::int32_t period);
    // Stores the period; only a running timer is set again with it.
    void setPeriod(std::int32_t period);
    void startIfStopped();
    void release();
    void stop();

private:
    void set();

    std::int16_t m_id;
    std::int32_t m_period;
};
