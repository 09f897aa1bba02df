#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A pause that the event source carries out itself (1 to 999 ms); never
// handed to the handler chain.
class SleepEvtC : public EventC
{
public:
    explicit SleepEvtC(std::int32_t delay);
    SleepEvtC(const SleepEvtC& other);
    SleepEvtC& operator=(const SleepEvtC& other);
    ~SleepEvtC() override;

    std::int32_t getDelay() const { return m_delay; }

private:
    std::int32_t m_delay;
};

// The event as a SleepEvtC when it is one, else null (also for null).
SleepEvtC* toSleepEvt(EventC* event);
const SleepEvtC* toSleepEvt(const EventC* event);
