#pragma once
#include "devices/interface/ProviderSlot.h"

class EventC;

// The library's queue of pending application events, which the event source
// drains before it asks the device services. The queue installs itself;
// without one there is nothing pending.
class EventQueueIC
{
public:
    virtual ~EventQueueIC() = default;
    // Appends; a null event or a push into a full queue is ignored and the
    // event is not taken over.
    virtual void push(EventC* event) = 0;
    virtual bool isEmpty() const = 0;
    // The oldest event, handed to the caller; null when empty.
    virtual EventC* pop() = 0;

    DUNV_PROVIDER_SLOT(EventQueueIC)
};
