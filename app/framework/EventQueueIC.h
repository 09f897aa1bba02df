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
    // Appends and takes the event over; a null event is ignored. A full
    // queue drops the event (deletes it): callers hand it over and forget it,
    // so nothing leaks when a fifth event arrives.
    virtual void push(EventC* event) = 0;
    virtual bool isEmpty() const = 0;
    // The oldest event, handed to the caller; null when empty.
    virtual EventC* pop() = 0;

    DUNV_PROVIDER_SLOT(EventQueueIC)
};
