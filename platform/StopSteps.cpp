/*
 * Sends a stop step's name behind the fixed marker; null gives an empty name.
 */
#include "platform/StopSteps.h"

#include "platform/DebugOutput.h"

namespace plat
{

void noteStopStep(const char* source, const char* step)
{
    debugNote(source, "%s%s", STOP_STEP_NOTE, step != nullptr ? step : "");
}

} // namespace plat
