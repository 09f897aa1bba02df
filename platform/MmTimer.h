#pragma once
#include <cstdint>

// Multimedia timers: periodic and one-shot callbacks on one timer thread,
// driven by the current clock (ClockC).
//
// - timeSetEvent answers a non-zero timer id, or 0 when refused: delay 0 or
//   above TIMER_PERIOD_MAX, no callback, or a flag other than TIME_PERIODIC
//   and TIME_KILL_SYNCHRONOUS. The resolution is accepted and not used: the
//   timer thread wakes at each due time.
// - A periodic timer is due at start + n x delay: a slow callback does not
//   make it drift. Behind the real clock by more than a whole period (the host
//   was stopped), it skips the lost expiries instead of firing them in a burst;
//   under a manual clock every expiry fires.
// - Timers due at the same time fire in the order they were set.
// - timeKillEvent answers TIMERR_NOERROR, or MMSYSERR_INVALPARAM (11) for an id
//   that is not running (never given, killed, or a one-shot that has fired).
//   Killed from another thread while its callback runs, it returns only after
//   that callback has finished; the callback never runs again. Killed from its
//   own callback (or any callback) it returns at once.
// - Callbacks must not block: all timers share the thread.
namespace plat
{

inline constexpr uint32_t TIME_ONESHOT = 0x0000;
inline constexpr uint32_t TIME_PERIODIC = 0x0001;
inline constexpr uint32_t TIME_CALLBACK_FUNCTION = 0x0000;
inline constexpr uint32_t TIME_KILL_SYNCHRONOUS = 0x0100; // kills are synchronous anyway

inline constexpr uint32_t TIMERR_NOERROR = 0;
inline constexpr uint32_t MMSYSERR_INVALPARAM = 11;
inline constexpr uint32_t TIMERR_NOCANDO = 97;

inline constexpr uint32_t TIMER_PERIOD_MIN = 1;
inline constexpr uint32_t TIMER_PERIOD_MAX = 1000000;

// Called on the timer thread with the id, message 0, the user value and two zeros.
using TimerCallbackT = void (*)(uint32_t timerId, uint32_t msg, uintptr_t user, uintptr_t dw1, uintptr_t dw2);

struct TimeCapsT
{
    uint32_t periodMin;
    uint32_t periodMax;
};

uint32_t timeSetEvent(uint32_t delayMs, uint32_t resolutionMs, TimerCallbackT callback, uintptr_t user,
                      uint32_t flags);
uint32_t timeKillEvent(uint32_t timerId);
// TIMERR_NOERROR, or TIMERR_NOCANDO when caps is null or size is too small.
uint32_t timeGetDevCaps(TimeCapsT* caps, uint32_t size);

namespace detail
{
// For the manual clock: the earliest due time (process time) of any timer,
// or NO_DEADLINE; and a run of every timer due at or before a time, returning
// once their callbacks have completed.
uint64_t timerNextDue();
void timerRunDue(uint64_t upToMs);
} // namespace detail

} // namespace plat
