#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;

// The traverse program as the main menu and the programs menu reach it: its
// open-traverse reminder and its application. Installed by the traverse;
// without it there is no open traverse (answer 4) and nothing is started.
class TraverseIC
{
public:
    static constexpr std::int32_t ANSWER_NONE = 4;
    static constexpr std::int32_t ANSWER_NOT_NOW = 2;

    virtual ~TraverseIC() = default;
    // Sets the answer: 1 continue, 2 not now, 0 new traverse, 4 no open
    // traverse (or none to ask about); atStartup as the start-up asks.
    virtual void runOpenTraverseReminder(std::int32_t* answer, bool atStartup) = 0;
    // A new traverse application bound to the reminder's answer (owned by
    // the caller, the answer by whoever started it); null when none.
    virtual ApplicationC* createTraverseAppl(std::int32_t* answer) = 0;

    DUNV_PROVIDER_SLOT(TraverseIC)
};

// The reminder through the slot: answer 4 without a provider.
inline void runOpenTraverseReminder(std::int32_t* answer, bool atStartup)
{
    if (answer == nullptr)
        return;
    if (TraverseIC* traverse = TraverseIC::instance())
        traverse->runOpenTraverseReminder(answer, atStartup);
    else
        *answer = TraverseIC::ANSWER_NONE;
}
