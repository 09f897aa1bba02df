#pragma once
#include <vector>

#include "app/storage/FSRecordRefT.h"

class CommandC;
class DamApplC;
class FSCodingValueC;
class FSMeasurementC;

// What the measurement and code viewers share around a deletion.

// The delete-data question; true for its first button.
bool damConfirmDelete();
// After a deletion (or a record that was not the survey's): with goOn the
// viewer of the next record that can be shown; else, or when none is left,
// the measurement selection replaces the viewer.
void damShowAfterDelete(DamApplC& application, bool goOn, CommandC*& command);
// The command in the slot replaced by a no-operation.
void damDropCommand(CommandC*& command);
// The rows a deletion with the code takes (the record, the coding linked to
// a measurement, the coding's scheme), read before it.
std::vector<FSRecordRefT> damRowsOfMeasurement(const FSMeasurementC& record);
std::vector<FSRecordRefT> damRowsOfCoding(FSCodingValueC& record);
