#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// A request of the remote mode, by its code.
class RemoteEvtC : public EventC
{
public:
    explicit RemoteEvtC(std::int32_t code);
    RemoteEvtC(const RemoteEvtC& other);
    RemoteEvtC& operator=(const RemoteEvtC& other);
    ~RemoteEvtC() override;

    std::int32_t getCode() const { return m_code; }

    // The event itself when it is of this class, else null (also for null).
    static RemoteEvtC* fromEvent(EventC* event);
    static const RemoteEvtC* fromEvent(const EventC* event);

private:
    std::int32_t m_code;
};
