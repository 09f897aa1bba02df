#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A device message without an application meaning, by its code.
class ErrorEvtC : public EventC
{
public:
    explicit ErrorEvtC(std::int16_t code);
    ErrorEvtC(const ErrorEvtC& other);
    ErrorEvtC& operator=(const ErrorEvtC& other);
    ~ErrorEvtC() override;

    std::int16_t getCode() const { return m_code; }

    // The event itself when it is of this class, else null (also for null).
    static ErrorEvtC* fromEvent(EventC* event);
    static const ErrorEvtC* fromEvent(const EventC* event);

private:
    std::int16_t m_code;
};
