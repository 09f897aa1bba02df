#pragma once
#include <cstdint>

// Switching the instrument off and restarting it. On the host both end the
// process (see ProcessExit.h); nothing ever powers off or reboots the host.
namespace plat
{

inline constexpr uint32_t POWER_STATE_RESET = 0x00800000;
inline constexpr uint32_t POWER_FORCE = 0x00001000;

// The platform's power-off: announces the power transition to the power
// notification queues, gives their readers up to a second (on the current
// clock) to take it, and ends the process with EXIT_CODE_POWER_OFF. Returns
// only when a process-exit hook is set.
bool powerOffSystem();

// The system power-state request. The reset state ends the process with
// EXIT_CODE_RESTART after the same announcement; other states are refused
// (false). Returns true only when a process-exit hook is set.
bool setSystemPowerState(uint32_t state, uint32_t flags);

} // namespace plat
