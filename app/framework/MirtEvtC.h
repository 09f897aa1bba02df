#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A device message by its application code, with a value (the dialog id for
// code 9, else 0).
class MirtEvtC : public EventC
{
public:
    MirtEvtC(std::int32_t code, std::int32_t value);
    MirtEvtC(const MirtEvtC& other);
    MirtEvtC& operator=(const MirtEvtC& other);
    ~MirtEvtC() override;

    bool isSet() const override;
    std::int32_t getCode() const { return m_code; }
    std::int32_t getValue() const { return m_value; }

    // The event itself when it is of this class, else null (also for null).
    static MirtEvtC* fromEvent(EventC* event);
    static const MirtEvtC* fromEvent(const EventC* event);

private:
    std::int32_t m_code;
    std::int32_t m_value;
};
