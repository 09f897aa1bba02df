/*
 * Picks the system box by id and fills its first field from a device status.
 */
#include "app/services/CalibExpiredDlgC.h"

#include "app/framework/DevFacade.h"
#include "app/services/SystemMsgBoxTable.h"

CalibExpiredDlgC::CalibExpiredDlgC(std::int16_t boxId) : TableMsgBoxC(systemMsgBoxTable().get(boxId))
{
    short interval = 0;
    // Interval 1 loads text 219, 5 loads 223; a failed read loads none.
    if (devGetStatus(189, interval) == 0 && interval >= 1 && interval <= 5)
        fieldText(0).loadText(static_cast<TEXT_ID>(218 + interval));
}

CalibExpiredDlgC::~CalibExpiredDlgC() = default;
