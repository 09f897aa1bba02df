#pragma once
#include "app/framework/ApplicationC.h"

// Base of the program applications (every class ending in ApplC): created on
// the heap, started through an application command, and ending distance
// tracking whenever it is stopped.
class UserApplicationC : public ApplicationC
{
public:
    UserApplicationC();
    ~UserApplicationC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool stop() override;
};
