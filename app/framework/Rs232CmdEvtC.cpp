/*
 * Signals by its type alone, with no data of its own, and offers a checked way back from EventC.
 */
#include "app/framework/Rs232CmdEvtC.h"

Rs232CmdEvtC::Rs232CmdEvtC() : EventC(UI_EVENT_SERIAL_COMMAND)
{
}

Rs232CmdEvtC::Rs232CmdEvtC(const Rs232CmdEvtC& other) : EventC(other)
{
}

Rs232CmdEvtC& Rs232CmdEvtC::operator=(const Rs232CmdEvtC& other)
{
    if (this != &other)
    {
        // The base part is all there is to copy; a member added later must be copied here and in
        // the copy constructor.
        EventC::operator=(other);
    }
    return *this;
}

Rs232CmdEvtC::~Rs232CmdEvtC() = default;

Rs232CmdEvtC* Rs232CmdEvtC::fromEvent(EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_SERIAL_COMMAND ? static_cast<Rs232CmdEvtC*>(event) : nullptr;
}

const Rs232CmdEvtC* Rs232CmdEvtC::fromEvent(const EventC* event)
{
    return event != nullptr && event->getType() == UI_EVENT_SERIAL_COMMAND ? static_cast<const Rs232CmdEvtC*>(event) : nullptr;
}
