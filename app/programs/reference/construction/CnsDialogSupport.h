#pragma once
#include <cstdint>

class CommandC;
class DialogAdgC;
class FixStringT;

// What the construction program's dialogs share: the steps they lead to,
// the recording with the box for an id that cannot be recorded, and the
// start of the EDM settings.
enum CnsStepT : std::int32_t
{
    CNS_STEP_AS_BUILT = 8,
    CNS_STEP_SHIFT = 9,
    CNS_STEP_LAYOUT = 10,
};

// The alarm and box 9740 when the id is empty or holds "*"; false then.
bool cnsCheckIdOrWarn(const FixStringT& id);
// The measurement under the id, as program 92 records it.
void cnsRecordMeasurement(FixStringT& id);
// The command that starts the EDM settings over the dialog.
CommandC* cnsStartEdmSettings();
