#pragma once
#include <cstddef>
#include <cstdint>

// The current job as the exchange formats' serial transfers name it, and
// the count they note for it in the serial interface's job list.

// The current job of the serial job list; false, name empty, when there is
// no job at all.
bool getCurrentJobName(char* name, std::size_t size);
// Noted by the serial interface's job list; nothing without it.
void noteJobCount(const char* job, std::int32_t count);
