#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "app/framework/FixStringT.h"

class CommandC;
class FSItemC;
class FSWriteTransactionC;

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

// The road's records of one key press reach the job together or not at all,
// and what the dialog says follows: the old record (when given) deleted,
// then store run, in one transaction committed only when both held. A
// refused delete or commit shows the memory box (a refused store has shown
// it itself); false then, and the job as it was.
bool rodReplaceAndStore(FSItemC* old, const std::function<bool()>& store);
// The commit of the transaction: false (the memory box shown, the rows
// rolled back) when it did not hold.
bool rodCommit(FSWriteTransactionC& whole);
// The memory box: a write or delete the job refused.
void rodTellRefused();
