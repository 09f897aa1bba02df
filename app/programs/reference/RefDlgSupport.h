#pragma once
#include <cstdint>

class CommandC;
class EventC;
class RLIDataC;
class UserDialogAdgC;

// Small steps the reference line and arc dialogs share.

// Replaces the command with the inert one.
void refReplaceWithNop(CommandC*& command);

// A key goes to the focused field first; with userKeysBeep a user or system
// key the field leaves unanswered only beeps. The command, aimed at the
// dialog when it has no target, then passes the dialog's filterCommand.
// Other events go the dialog's usual way.
void refDialogHandleEvent(UserDialogAdgC& dialog, EventC* event, CommandC*& command, bool userKeysBeep);

// The current value of a system value; INVALID_DOUBLE without one.
double refCurrentValue(unsigned short id);

// The station's easting, northing and height (system values 84 to 86);
// INVALID_DOUBLE for one that cannot be read.
void refReadStation(double (&station)[3]);

// The data object's line (base points 1 and 2, station, rotation and
// shifts) into the geometry state.
void refSetRefLineOf(const RLIDataC& data);

// The stake target at along, offset and height difference from the data
// object's line.
void refSetLineTargetOf(const RLIDataC& data, double along, double offset, double heightDiff);
