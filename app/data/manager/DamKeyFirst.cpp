/*
 * Passes a key event through field, dialog and filter in a fixed order, with one command reference
 * shared by all three.
 */
#include "app/data/manager/DamKeyFirst.h"

#include "app/framework/CommandC.h"
#include "app/framework/EventHandlerC.h"
#include "app/framework/KeyEvtC.h"

bool damHandleKeyFirst(EventHandlerC& dialog, EventC* event, CommandC*& command,
                       const std::function<void(std::int32_t, CommandC*&)>& onKey)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return false;
    const std::int32_t code = key->getKeyCode();
    if (EventHandlerC* next = dialog.getNextHandler())
        next->handleEvent(event, command);
    // Runs even when the field has already produced a command, so onKey sees that command and can
    // replace it.
    onKey(code, command);
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(&dialog);
    dialog.filterCommand(command);
    return true;
}
