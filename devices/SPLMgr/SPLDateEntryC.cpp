#include "devices/SPLMgr/SPLDateEntryC.h"

#include "platform/LocalTime.h"

#include <cmath>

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
    // mm.dd is a decimal fraction a double holds only nearly (3.07 is
    // 3.0699999...): round to the nearest day before taking the fields apart.
    long total = std::lround(v * 100.0);
    plat::SystemTimeT t = plat::getLocalTime();
    t.month = uint16_t(total / 100);
    t.day = uint16_t(total % 100);
    plat::setLocalTime(t); // a day that does not exist is refused
    return DEV_RC_OK;
}
