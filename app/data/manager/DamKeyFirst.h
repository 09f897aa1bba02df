#pragma once
#include <cstdint>
#include <functional>

class CommandC;
class EventC;
class EventHandlerC;

// The key path of the code-list and format dialogs: the focused field
// first, then the dialog's own keys (onKey), then the dialog's filter for
// what results, a command without a target being aimed at the dialog.
// False, nothing done, for an event that is no key.
bool damHandleKeyFirst(EventHandlerC& dialog, EventC* event, CommandC*& command,
                       const std::function<void(std::int32_t, CommandC*&)>& onKey);
