#include "devices/SPLMgr/SPLDateEntryC.h"

#include "platform/LocalTime.h"

short SPLDateEntryC::getValue(double& system, VALUE_RELATION)
{
    plat::SystemTimeT t = plat::getLocalTime();
    system = t.month + t.day * 0.01;
    return DEV_RC_OK;
}

short SPLDateEntryC::setValue(double v, VALUE_RELATION)
{
    if (!(v >= 1.0 && v < 13.0))
        return DEV_RC_OK;
    plat::SystemTimeT t = plat::getLocalTime();
    int month = int(v);
    t.month = uint16_t(month);
    t.day = uint16_t(int((v - month) * 100));
    plat::setLocalTime(t);
    return DEV_RC_OK;
}
