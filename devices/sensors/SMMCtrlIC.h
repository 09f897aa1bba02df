#pragma once
#include "devices/interface/ProviderSlot.h"

// The main-board controller, as the status pool's hooks use it.
class SMMCtrlIC
{
public:
    virtual ~SMMCtrlIC() = default;
    // Queues the text for the main-board writer; with waitMs 0 returns at once.
    virtual short queueCommand(const char* text, unsigned long waitMs) = 0;

    // Life cycle as the system manager drives it. A manager without work
    // there keeps the defaults; destroy frees the manager and empties its slot.
    virtual bool init() { return true; }
    virtual bool startReader() { return true; }
    virtual bool stop() { return true; }
    virtual void destroy() {}

    DUNV_PROVIDER_SLOT(SMMCtrlIC)
};
