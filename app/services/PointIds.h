#pragma once
#include <cstddef>
#include <cstdint>

class FixStringT;

// Point ids: 8-bit texts of at most 16 characters, the running id in system
// text 11 (mode 0) and the individual id in 910 (mode 1); the alphanumeric
// increment, the search for the next id the current job does not use yet,
// the double-point check with its two boxes and the restore after a change
// of the current job. Id buffers hold at least POINT_ID_BUFFER_SIZE bytes.
constexpr std::size_t POINT_ID_BUFFER_SIZE = 18;
constexpr std::size_t POINT_ID_MAX_LENGTH = 16;

// Raises the trailing number (A9 -> A10, 0099 -> 0100, AZ -> AZ1, "" -> 1);
// false on overflow beyond 16 characters, the id unchanged (with showBox
// its box once at the outermost level).
bool incrementPointId(char* id, bool showBox);
bool incrementPointIdString(FixStringT& id, bool showBox);
// False for an empty id or one with "*" (with showBox after its box).
bool checkPointIdUsable(const FixStringT& id, bool showBox);
// The raw form, setPointIdTextRaw, is in DeviceValueReads.h.
void setPointIdText(const FixStringT& id, std::int32_t mode);
void readRunningPointId(char* out);
// Drops a leading "+" and the leading zeros (000 -> 0, -007 -> -7) of a
// text of the system-value pool (inSystemPool) or of the temporary pool,
// written back to the same pool. A temporary entry holding a number stays.
void normalizePointIdText(unsigned short textId, bool inSystemPool);
// An unflagged measurement of the job has the id (fixed points do not count).
bool pointIdExistsInJob(const char* jobName, const char* id);
// The id of the job's newest unflagged measurement that is no set-up or
// orientation observation; false with an empty buffer.
bool findLastRecordedPointId(const char* jobName, char* out);
// Loads text 11 into the buffer and advances it past the ids the current
// job uses (at most 1,000 steps); writes the free id to the mode's text.
void findNextFreePointId(char* id, std::int32_t mode, bool showBox);
void setNextFreePointId(FixStringT& id, std::int32_t mode, bool showBox);
// Replaces an id the current job uses by the next free one (status 310 = 0:
// no check); with writeText writes the id to the mode's text.
void checkDoublePoint(char* id, std::int32_t mode, bool writeText, bool interactive);
void checkDoublePointId(FixStringT& id, std::int32_t mode, bool writeText, bool interactive);
void refreshPointIdFromText(char* id, std::int32_t mode);
void refreshPointIdString(FixStringT& id, std::int32_t mode);
// After a change of the current job: the mode's text becomes the id after the
// job's last recorded point (or "1"), past the ids the job uses.
void restorePointIdFromJob();
// The data manager's station filter: with "*" in the pattern each pattern
// character is "*" or the id's character at the same place (one "*" stands
// for one character, also past the id's end; the id may be longer); without
// "*" only the identical id matches.
bool matchIdPattern(const char* id, const char* pattern);
