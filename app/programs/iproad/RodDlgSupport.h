#pragma once
#include <cstddef>
#include <string>

#include "app/framework/FixStringT.h"

class CommandC;

// Small helpers of the program's data dialogs.
// The current job (system text 913), "%s".
void rodCurrentJobName(FixStringT& name);
std::string rodNarrow(const FixStringT& text);
// "%d/%d" of position and count; "-/-" when longer than `limit` characters
// or when there is nothing to count.
void rodFormatCounter(FixStringT& text, int position, int count, std::size_t limit);
// Replaces the command with the inert one (a softkey that acts only inside
// its dialog).
void rodReplaceWithNop(CommandC*& command);

class RodApplC;
// The road check of the program's road data in box 31263.
void rodShowAlignmentCheck(RodApplC* application);
