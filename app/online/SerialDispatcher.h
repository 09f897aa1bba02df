#pragma once
#include <cstddef>
#include <cstdint>

class ApplicationC;
class CodeListFileC;
class EventTimerT;
class FormatListC;
class JobListGuardC;
class QuillIC;

// Carries out one command line of the serial interface: it answers at once
// or returns the list or transfer application the main object starts. The
// dispatcher's state (the time-out timer, the "number given" flag, the
// objects a command shares with its handlers) lives from one line to the
// next. Application thread only.

// wired: the line came on the cable or USB channel; only those may delete.
ApplicationC* dispatchSerialCommand(const char* line, QuillIC& main, bool wired);
// A remote request while the remote data mode (status 250 = 2) is on.
void handleRemoteDataRequest(std::int32_t request, QuillIC& main);
// The traverse tolerance set of the temporary values 200 to 204 as a record
// of the current job; false when a value is missing or out of range.
bool storeUploadedToleranceSet();
// The form a tolerance-kind text is compared in: 13 characters and more
// unchanged, a shorter one without double quotes and apostrophes.
void normalizeToleranceKindText(const char* text, char* out, std::size_t size);

// The time-out of the transfers: (re)started with status 210 in seconds,
// not at all when that is 0 or cannot be read.
EventTimerT& getSerialTimeoutTimer();
void restartSerialTimeoutTimer();
// 1 when the command named its job or code list by number.
bool isSerialNumberGiven();

// The objects one command shares with its handlers (not owned here); all
// three are forgotten at the start of each line.
FormatListC* getSerialFormatList();
void setSerialFormatList(FormatListC* list);
JobListGuardC* getSerialJobGuard();
void setSerialJobGuard(JobListGuardC* guard);
CodeListFileC* getSerialCodeList();
void setSerialCodeList(CodeListFileC* list);
