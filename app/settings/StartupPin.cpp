/*
 * Turns system value 916 and the PIN flag of the settings cache into yes-or-no answers for the
 * menus. The state is read anew on each call, and a failed read counts as blocked.
 */
#include "app/settings/StartupPin.h"

#include "app/framework/DevFacade.h"
#include "app/settings/SettingsCacheC.h"

namespace
{
const unsigned short STARTUPPIN_STATE_VALUE = 916;
}

std::uint8_t readStartupPinState()
{
    double display = 0.0;
    double value = 0.0;
    // The negated test also catches NaN, which a plain value < 0.0 would let through to the cast.
    if (devGetSysValue(STARTUPPIN_STATE_VALUE, VALUE_CURRENT, display, value) != 0 || !(value >= 0.0) ||
        value > 255.0)
        return 255;
    return static_cast<std::uint8_t>(value);
}

bool isStartupPinOn()
{
    const std::uint8_t state = readStartupPinState();
    return state >= 1 && state <= 5;
}

bool isStartupPinBlocked()
{
    return readStartupPinState() >= 6;
}

bool isPinAccepted()
{
    const SettingsCacheC* cache = SettingsCacheC::instance();
    return cache != nullptr && cache->getStartupProgress().pinDone != 0;
}

bool isStartupPinGateClosed()
{
    const std::uint8_t state = readStartupPinState();
    // State 3 opens once the PIN is accepted; state 6 stays closed even then.
    return state >= 6 || (state >= 1 && !isPinAccepted());
}
