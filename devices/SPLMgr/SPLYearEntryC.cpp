#include "devices/SPLMgr/SPLYearEntryC.h"

#include "platform/LocalTime.h"

short SPLYearEntryC::getValue(double& system, VALUE_RELATION)
{
    system = plat::getLocalTime().year;
    return DEV_RC_OK;
}

short SPLYearEntryC::setValue(double v, VALUE_RELATION)
{
    if (!(v >= 1601.0 && v < 30828.0))
        return DEV_RC_OK;
    plat::SystemTimeT t = plat::getLocalTime();
    t.year = uint16_t(int(v));
    plat::setLocalTime(t);
    return DEV_RC_OK;
}
