#pragma once
#include <cstdint>

#include "app/framework/EventC.h"

// An empty line arrived on a communication channel.
class Rs232CmdEvtC : public EventC
{
public:
    Rs232CmdEvtC();
    Rs232CmdEvtC(const Rs232CmdEvtC& other);
    Rs232CmdEvtC& operator=(const Rs232CmdEvtC& other);
    ~Rs232CmdEvtC() override;

    // The event itself when it is of this class, else null (also for null).
    static Rs232CmdEvtC* fromEvent(EventC* event);
    static const Rs232CmdEvtC* fromEvent(const EventC* event);
};
