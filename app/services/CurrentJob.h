#pragma once
#include <cstdint>
#include <string>

#include "app/framework/TimeStampT.h"
#include "app/storage/FSRecordRefT.h"

// The current job (system text 913), the default job (language text 1),
// the choice of a valid current job, the room left in the job database and
// the corrections record. Results are truth values (non-zero = success);
// code is the caller's program code.

bool isJobLoadable(const char* name);
// The current job exists or is created (with status 76 nothing is created).
bool ensureJobOpen(std::uint8_t code);
// Makes the default job current, creating it when missing; with
// withCorrections also writes a corrections record.
bool openOrCreateDefaultJob(std::uint8_t code, bool withCorrections);
// Creates the measurement job named in text 913 (its file name only through
// the job engine's name sanitising); with status 76 set creates nothing.
bool createMeasurementJob(const char* note1, const char* note2, const TimeStampT& creationTime,
                          bool restorePointId);
// Keeps the current job when it has a job record, else the first job of the
// list that loads, else "".
void selectValidCurrentJob();
// When the current job's file could not be opened (the storage refused it
// when it opened: damaged, or no job file of ours), makes another job
// current (selectValidCurrentJob) and says so in a box naming both; the
// file stays as it is. True when it did. ensureJobOpen does it too, so
// recording never tries to make the job again under a name its file holds.
// The default job's file is moved aside instead and a new default job made.
// A current job whose file the start left out (moved aside, damaged behind a
// crash's journal, or in use by another program) is named with where the
// file is.
bool replaceUnopenableCurrentJob();
// Names in a box each job file the start left out that no box named yet (the
// start-up pass, after replaceUnopenableCurrentJob): moved aside and its new
// name, or in use by another program and kept for the next start.
void nameJobFilesLeftOut();
// When a file of the current job was found in use by another program in
// this action (an attach or a statement after the start gave up on it),
// names the job in a box: the operation fails and stores nothing, the job
// stays current and is tried again at its next use. Once an action: the
// same action's later failures on the file are not told again. True when
// it did; the caller then shows no other box (the memory box would say the
// memory is full). answer: the box's.
bool nameCurrentJobInUse(int* answer = nullptr);
// The same for a write that failed: the current job when its file is the
// one held, else the other job the action found held (a commit over two
// jobs names the one another program holds).
bool nameHeldJobInUse(int* answer = nullptr);
// The job nameHeldJobInUse would name, taken as told without a box ("" for
// none): for a box a later action shows (an import ends at its next tick,
// when this action's marks are gone).
std::string takeHeldJobInUse();
// The box nameHeldJobInUse shows for the job; its answer.
int showJobInUseBox(const char* name);
// The share of the job database still free, in percent; 0 without one.
double getJobMemoryUsePercent();
// A corrections record when the current job has none or they changed.
bool recordCorrectionsIfNeeded(std::uint8_t code, std::uint8_t subId, FSRecordRefT* out);
// With status 76 set the record goes to the serial interface: the send's
// result (0 sent) decides, not always success.
bool recordCorrections(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out);
