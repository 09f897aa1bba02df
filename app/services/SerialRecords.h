#pragma once

// Records sent to the serial interface instead of the job (status 76): the
// user-defined output format of the record kind, else the GSI line of its
// word list on the serial line; with status 75 the reply text and a wait of
// 3,000 ms for the computer's answer. A word list without a GSI line (18,
// corrections) sends nothing and answers 0.

// 0 sent, 20 no answer in time (its box shown), else the failing step's code
// (6 while no channel has received a line yet).
short sendFormatRecordRs232(const char* formatName, int wordListId, const char* reply);
// Shows the information about recording to the serial interface; with
// onlyOnce only the first time after a start (temporary-pool entry 1000).
// 1 when shown.
int showRs232InfoOnce(bool onlyOnce);
// The event source's wait for a line on the serial interface alone (the
// wait mask restored afterwards), on the injectable clock: 0 when one came,
// 20 when none came in time, else the wait's code.
short waitForSerialLine(long timeoutMs);
