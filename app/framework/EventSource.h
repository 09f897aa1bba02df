#pragma once
#include <cstdint>

class EventC;

// How long the event source waits for the device services in one call.
inline constexpr long EVENT_SOURCE_WAIT_MS = 10000;

// The one place the application takes input: the pending queue first, then a
// played-back start-up key, then the device services' queues in a fixed
// order (key, touch, serial line, serial command, device message, pool
// change, timer, measurement). The event belongs to the caller; null when
// nothing came (at the latest after EVENT_SOURCE_WAIT_MS).
EventC* getNextEvent();

// The id of the topmost dialog of the topmost application when the
// application last asked for input (0 before that, or with no dialog): the
// screen it waits on; with it, how many of the host's keys and taps it had
// taken from the device services by then (not those it sent itself), so a
// host that sent some knows when all were handled. Any thread; the starter's scripts wait on it.
std::int16_t getInputDialogId(std::uint64_t* inputsTaken = nullptr);

// Whether the application sits in its input wait now (getNextEvent with its
// own queue empty, so everything it handled is drawn), and how many such
// waits it has begun: the same count at two looks means it took nothing in
// between. Any thread; the starter's "waitframe stable" waits on it.
bool isWaitingForInput(std::uint64_t* waitsBegun = nullptr);
