/*
 * Writes a point id text to the device; any mode other than 1 goes to the running id, text 11.
 */
#include "app/services/DeviceValueReads.h"

#include "app/framework/DevFacade.h"

namespace
{
constexpr unsigned short DEVICEVALUEREADS_RUNNING_POINT_ID = 11;
constexpr unsigned short DEVICEVALUEREADS_INDIVIDUAL_POINT_ID = 910;
}  // namespace

short setPointIdTextRaw(const char* text, int mode)
{
    return devSetSysAscii(mode == 1 ? DEVICEVALUEREADS_INDIVIDUAL_POINT_ID : DEVICEVALUEREADS_RUNNING_POINT_ID,
                          text);
}
