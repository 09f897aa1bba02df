#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// An expiry of the device event timer with this id (the id of an EventTimerT).
class TimerEvtC : public EventC
{
public:
    explicit TimerEvtC(std::int16_t timerId);
    TimerEvtC(const TimerEvtC& other);
    TimerEvtC& operator=(const TimerEvtC& other);
    ~TimerEvtC() override;

    std::int16_t getTimerId() const { return m_timerId; }

    // The event itself when it is of this class, else null (also for null).
    static TimerEvtC* fromEvent(EventC* event);
    static const TimerEvtC* fromEvent(const EventC* event);

private:
    std::int16_t m_timerId;
};
