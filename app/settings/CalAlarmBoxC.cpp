#include "app/settings/CalAlarmBoxC.h"

#include "app/framework/DevFacade.h"
#include "app/settings/CalMsgBoxTable.h"

CalAlarmBoxC::CalAlarmBoxC(std::int16_t boxId, const char* className) : TableMsgBoxC(calMsgBoxTable().get(boxId))
{
    devDbgLogPrintf("QELM_CAL", "", "%s\n", className);
}

CalAlarmBoxC::~CalAlarmBoxC() = default;
