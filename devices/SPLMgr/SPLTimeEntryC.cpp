#include "devices/SPLMgr/SPLTimeEntryC.h"

#include "platform/LocalTime.h"

short SPLTimeEntryC::getValue(double& system, VALUE_RELATION)
{
    plat::SystemTimeT t = plat::getLocalTime();
    system = t.hour + t.minute * 0.01 + t.second * 0.0001;
    return DEV_RC_OK;
}

short SPLTimeEntryC::setValue(double v, VALUE_RELATION)
{
    // Outside a day no time exists; the clock would refuse it anyway.
    if (!(v >= 0.0 && v < 24.0))
        return DEV_RC_OK;
    plat::SystemTimeT t = plat::getLocalTime();
    int hour = int(v);
    int minute = int((v - hour) * 100);
    double hundred = v * 100;
    int t100 = int(uint16_t(hundred));
    int second = int((hundred - t100) * 100);
    t.hour = uint16_t(hour);
    t.minute = uint16_t(minute);
    t.second = uint16_t(second);
    plat::setLocalTime(t); // a refused time is not reported
    return DEV_RC_OK;
}
