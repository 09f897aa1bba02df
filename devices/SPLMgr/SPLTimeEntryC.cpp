#include "devices/SPLMgr/SPLTimeEntryC.h"

#include "platform/LocalTime.h"

#include <cmath>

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
    // hh.mmss is a decimal fraction a double holds only nearly (7.1530 is
    // 7.15299999...): round to whole seconds before taking the fields apart,
    // as the read side composes them.
    long total = std::lround(v * 10000.0);
    plat::SystemTimeT t = plat::getLocalTime();
    t.hour = uint16_t(total / 10000);
    t.minute = uint16_t(total / 100 % 100);
    t.second = uint16_t(total % 100);
    t.milliseconds = 0;
    plat::setLocalTime(t); // a refused time is not reported
    return DEV_RC_OK;
}
