#pragma once

class ApplicationC;

// The checks of the job transfer commands (274 to 279, 294) and their
// applications: the target job made current (the first job of the list,
// job n, or for a CAD point line the first from the current job on), the
// output format as the command wants it. Null after a failed check, which
// answers reply 1, and for any other command.
ApplicationC* startSerialJobTransfer(int command);
// True for the commands above; they name their job by a number: 275, 278
// and 279 (a CAD point line carries no number token).
bool isSerialJobTransfer(int command);
bool jobTransferNamesNumber(int command);
