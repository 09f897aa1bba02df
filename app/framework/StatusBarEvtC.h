#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A request from the status bar (a tapped icon).
class StatusBarEvtC : public EventC
{
public:
    explicit StatusBarEvtC(std::int32_t value);
    StatusBarEvtC(const StatusBarEvtC& other);
    StatusBarEvtC& operator=(const StatusBarEvtC& other);
    ~StatusBarEvtC() override;

    bool isSet() const override;
    std::int32_t getValue() const { return m_value; }

    // The event itself when it is of this class, else null (also for null).
    static StatusBarEvtC* fromEvent(EventC* event);
    static const StatusBarEvtC* fromEvent(const EventC* event);

private:
    std::int32_t m_value;
};
