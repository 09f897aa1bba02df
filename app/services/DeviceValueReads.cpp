#include "app/services/DeviceValueReads.h"

#include "app/framework/DevFacade.h"

namespace
{
constexpr int DEVICEVALUEREADS_TRIES = 10;
constexpr unsigned short DEVICEVALUEREADS_RUNNING_POINT_ID = 11;
constexpr unsigned short DEVICEVALUEREADS_INDIVIDUAL_POINT_ID = 910;
}  // namespace

short getSysValueRetry(unsigned short id, VALUE_RELATION relation, double& display, double& system)
{
    short rc = 0;
    for (int i = 0; i < DEVICEVALUEREADS_TRIES; ++i)
    {
        rc = devGetSysValue(id, relation, display, system);
        if (rc == 0)
            break;
    }
    return rc;
}

short setPointIdTextRaw(const char* text, int mode)
{
    return devSetSysAscii(mode == 1 ? DEVICEVALUEREADS_INDIVIDUAL_POINT_ID : DEVICEVALUEREADS_RUNNING_POINT_ID,
                          text);
}
