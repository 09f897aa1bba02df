#pragma once
#include "app/framework/ApplicationC.h"
#include "app/framework/DialogAdgC.h"

// The end of a program that keeps one of its dialogs in a slot of its own:
// every dialog comes off the application's stack and goes, each once, the
// held one among them whether it was on the stack or not; the slot is
// emptied.
inline void dropAllDialogs(ApplicationC& application, DialogAdgC*& held)
{
    while (DialogAdgC* top = application.popDialog())
    {
        if (top != held)
            delete top;
    }
    delete held;
    held = nullptr;
}
