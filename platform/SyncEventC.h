#pragma once
#include "platform/Wait.h"

#include <string>

namespace plat
{

// A manual- or auto-reset event. It is a handle: copies refer to the same
// event, so threads share an event by copying it; the event lives while any
// copy does. Wait on it with waitForSingle / waitForMultiple.
//
// An auto-reset event stays set until exactly one wait takes it; a
// manual-reset event stays set until reset. pulse releases the waits it can
// release at that moment (all of them for manual reset, one for auto reset)
// and leaves the event reset.
class SyncEventC : public WaitHandleC
{
public:
    // An empty handle; every operation on it fails (waits answer WAIT_FAILED).
    SyncEventC() = default;
    SyncEventC(bool manualReset, bool initialState);

    // Named events are shared within the process: creating a name that still
    // has an open handle gives another handle on that event (its reset mode
    // and state unchanged) and sets *alreadyExisted. An empty name creates an
    // unnamed event.
    static SyncEventC create(bool manualReset, bool initialState, const std::string& name = {},
                             bool* alreadyExisted = nullptr);

    // False on an empty handle.
    bool set();
    bool reset();
    bool pulse();
    bool isSet() const;
};

} // namespace plat
