#pragma once

class CommandC;
class DamApplC;

// What the measurement and code viewers share around a deletion.

// The delete-data question; true for its first button.
bool damConfirmDelete();
// After a deletion (or a record that was not the survey's): with goOn the
// viewer of the next record that can be shown; else, or when none is left,
// the measurement selection replaces the viewer.
void damShowAfterDelete(DamApplC& application, bool goOn, CommandC*& command);
// The command in the slot replaced by a no-operation.
void damDropCommand(CommandC*& command);
