#pragma once

// The steps of the instrument's stop (the shut-down, the power-off), each
// noted for the program that waits for the stop to end (the starter): it
// bounds the time between two steps, not the whole stop, so a machine so
// busy that the stop runs slowly is not taken for a stop that hangs. A note
// goes to the program's line observer only (plat::debugNote): nothing is
// written out, and without an observer nothing happens.
namespace plat
{

// Each step's note holds this text: "[note] source: stop step: step".
inline constexpr const char* STOP_STEP_NOTE = "stop step: ";

void noteStopStep(const char* source, const char* step);

} // namespace plat
