#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

class ApplicationC;
class CommandC;
class DialogAdgC;

// What the second traverse's dialogs share: the replace command, the keys
// every dialog answers alike and the job look-ups.

// A command that replaces the dialog in front by next (the old one closed
// and deleted).
CommandC* trvReplaceBy(DialogAdgC* next);
// User keys 23 and 24: the EDM target toggled when the key's quick function
// is 0, else the alarm; a command consumes the key.
CommandC* trvUserKey(std::int32_t keyCode);
// Key 27: the function-key menu over the dialog.
CommandC* trvFunctionMenu();
// The current job (system text 913); false when none can be read.
bool trvCurrentJob(FixStringT& jobName);
bool trvSetCurrentJob(const FixStringT& jobName);
// True when the job registry holds a job record of the name.
bool trvHasJobRecord(const char* jobName);
bool trvHasJobRecord(const FixStringT& jobName);
// At most 16 characters of 8 bits, as the records hold them; false (out
// emptied) for a longer text or one that does not fit.
bool trvNarrow(const FixStringT& text, char (&out)[17]);
