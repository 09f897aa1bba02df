#pragma once

class CommandC;
class EventC;
class UserDialogAdgC;

// The routing a measuring dialog's events share: keys and measurements go
// to the focused field first, then the dialog acts on what the field left.

// What a measuring dialog does with an event the focused field has seen:
// a measurement (answered or not), a trigger key the field left
// unanswered, another key it left unanswered (the dialog's own keys:
// escape, user keys...), or a key the field answered (NONE).
// MEASURING_DONE: the event went the dialog's usual way and the dialog
// does nothing more.
enum MeasuringEventT
{
    MEASURING_NONE = 0,
    MEASURING_MEASUREMENT = 1,
    MEASURING_TRIGGER_1 = 2,
    MEASURING_TRIGGER_2 = 3,
    MEASURING_DONE = 4,
    MEASURING_KEY = 5,
};
// Keys and measurements go to the focused field first; other events go
// the dialog's usual way.
MeasuringEventT measuringEventOf(UserDialogAdgC& dialog, EventC* event, CommandC*& command);

// The command, the inert one when there is none after a measurement, aimed
// at the dialog when it has no target, then passes the dialog's
// filterCommand.
void measuringFinish(UserDialogAdgC& dialog, MeasuringEventT what, CommandC*& command);

// The instrument measures distances in tracking (EDM modes 5 and 9), so a
// measurement event brings measured values too.
bool edmTracking();
