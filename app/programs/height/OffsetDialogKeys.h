#pragma once
#include <cstdint>

class ApplicationC;
class CommandC;
class EventHandlerC;
class KeyEvtC;

// The keys the measuring dialogs of the offset programs share, acted on when
// nothing else made a command of them: escape clears the last distance
// unless tracking runs and makes no command (the program ends on it), the
// user keys run their quick function (the EDM target toggle here, with a
// no-operation), the function-key menu opens over the dialog.
void handleOffsetDialogKey(std::int32_t code, std::uint8_t quickFunctionCode, std::uint8_t menuCode,
                           ApplicationC* executor, CommandC*& command);

// Keys 23 to 27 (user keys, trigger keys, the function-key menu) on a dialog
// that has nothing to measure: the alarm and a no-operation aimed at the
// dialog; true when the key was one of them.
bool refuseOffsetMeasuringKey(const KeyEvtC* key, EventHandlerC* dialog, CommandC*& command);
