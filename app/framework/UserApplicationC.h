#pragma once
#include <cstdint>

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

protected:
    // The start of a program that parks its dialog (stopAndPark below): the
    // parked dialog pushed again; false without a dialog on the stack, or
    // when ApplicationC::start fails (the top dialog then goes).
    bool startWithParked(DialogAdgC*& parked);
    // The stop of a program that keeps its dialog while another application
    // runs above it: the menus of the id given lying on top are dropped, and
    // the topmost dialog is popped into parked, which owns it until start
    // pushes it again (a dialog parked before goes).
    bool stopAndPark(DialogAdgC*& parked, std::int16_t menuId);
};
