/*
 * Answers questions about the EDM mode and prism type from device statuses, and keeps type and
 * constant in step with the mode. Nothing is cached: each call reads the device again, so a status
 * written by one function is what the next one sees. clearReflectorHeightInRl relies on this,
 * running the type correction before the constant update. The text functions map a mode or type to
 * a text id first and load the text from that.
 */
#include "app/services/EdmPrismServices.h"

#include "app/framework/DevFacade.h"

namespace
{
const unsigned short EDMPRISM_MODE = 161;
const unsigned short EDMPRISM_TYPE = 130;
const unsigned short EDMPRISM_RANGE_CLASS = 110;
const unsigned short EDMPRISM_STATUS_39 = 39;
const unsigned short EDMPRISM_CONSTANT = 58;
const unsigned short EDMPRISM_USER_CONSTANT = 422;
const unsigned short EDMPRISM_REFLECTOR_HEIGHT = 87;
const int EDMPRISM_REFLECTORLESS_PROPERTY = 17;

short edmPrismStatus(unsigned short id, short unreadable)
{
    // The caller picks the fallback, and a failed read returns it whatever the call left in value.
    short value = unreadable;
    if (devGetStatus(id, value) != 0)
        return unreadable;
    return value;
}

// -1: the current value, -1 again when unreadable.
std::int32_t edmPrismCurrent(std::int32_t given, unsigned short id)
{
    return given == -1 ? edmPrismStatus(id, -1) : given;
}

// Returns the type itself when the mode allows it, else the mode's default. Type 1 becomes 5 in
// mode 6 and 4 in mode 10; type 5 becomes 1 in mode 2.
std::int32_t fittingPrismType(std::int32_t mode, std::int32_t type)
{
    if (mode == 6 || mode == 7 || mode == 9 || mode == 11 || mode == 12)
        return 5;
    if (mode == 10)
        return type == 0 || type == 4 || type == 8 ? type : 4;
    if ((mode >= 0 && mode <= 5) || mode == 8)
        return (type >= 0 && type <= 3) || (type >= 6 && type <= 10) ? type : 1;
    if (mode > 12)
        return 0;
    // A negative mode has no rule: the type stays.
    return type;
}
} // namespace

int isReflectorlessMode(std::int32_t mode)
{
    const std::int32_t m = mode == -1 ? edmPrismStatus(EDMPRISM_MODE, 0) : mode;
    return m >= 6 && m <= 9 ? 1 : 0;
}

int isReflectorlessAvailable()
{
    // An unreadable range class falls back to 1 and so answers 0.
    if (edmPrismStatus(EDMPRISM_RANGE_CLASS, 1) == 1)
        return 0;
    return devHasProperty(static_cast<CSV::SensorTypePropertyT>(EDMPRISM_REFLECTORLESS_PROPERTY)) ? 1 : 0;
}

TEXT_ID edmModeTextId(std::int32_t mode)
{
    switch (edmPrismCurrent(mode, EDMPRISM_MODE))
    {
    case 0:
    case 2:
    case 3: return 74;
    case 1: return 75;
    case 4:
    case 5:
    case 8: return 76;
    case 6: return 78;
    case 7: return 80;
    case 9: return 79;
    case 10: return 77;
    default: return 0;
    }
}

TEXT_ID edmTargetTextId(std::int32_t mode)
{
    const std::int32_t m = edmPrismCurrent(mode, EDMPRISM_MODE);
    // An unreadable mode arrives as -1, is below 6 and gives 73.
    return m < 6 || m == 8 || m == 10 ? 73 : 72;
}

TEXT_ID prismTypeTextId(std::int32_t type)
{
    // Indexed by prism type. The 0 at index 8 means type 8 has no name, so its text comes out
    // empty.
    static const TEXT_ID NAMES[] = {10, 4, 5, 7, 8, 9, 6, 12, 0, 13, 14};
    const std::int32_t t = edmPrismCurrent(type, EDMPRISM_TYPE);
    return t < 0 || t > 10 ? 0 : NAMES[t];
}

namespace
{
void loadTextOrClear(FixStringT& text, TEXT_ID id)
{
    // Clearing keeps an earlier text from staying in a reused string.
    if (id == 0)
        text.clear();
    else
        text.loadText(id);
}
} // namespace

void getEdmModeText(FixStringT& text, std::int32_t mode)
{
    loadTextOrClear(text, edmModeTextId(mode));
}

void getEdmTargetText(FixStringT& text, std::int32_t mode)
{
    text.loadText(edmTargetTextId(mode));
}

void getPrismTypeText(FixStringT& text, std::int32_t type)
{
    loadTextOrClear(text, prismTypeTextId(type));
}

void fitPrismTypeToEdmMode()
{
    const short type = edmPrismStatus(EDMPRISM_TYPE, 0);
    const short mode = edmPrismStatus(EDMPRISM_MODE, 0);
    const std::int32_t fitting = fittingPrismType(mode, type);
    // Written only on a difference, so a fitting type costs no device write.
    if (fitting != type)
        devSetStatus(EDMPRISM_TYPE, static_cast<short>(fitting));
}

void syncPrismConstant()
{
    const short type = edmPrismStatus(EDMPRISM_TYPE, 0);
    // An unreadable type also counts as 0 and takes the user constant.
    if (type == 0)
    {
        double user = 0.0;
        // If the user constant cannot be read, value 58 keeps what it had.
        if (getUserPrismConstant(user, false) == 0)
            devSetSysValue(EDMPRISM_CONSTANT, user, false);
    }
    else if (type == 8)
    {
        devSetSysValue(EDMPRISM_CONSTANT, 0.0, false);
    }
}

short getUserPrismConstant(double& value, bool skip)
{
    // Skipping reports 0 but leaves value untouched, so the caller must have set it beforehand.
    if (skip)
        return 0;
    double display = 0.0;
    return devGetSysValue(EDMPRISM_USER_CONSTANT, VALUE_CURRENT, display, value);
}

short setUserPrismConstant(double value, bool skip)
{
    if (skip)
        return 0;
    return devSetSysValue(EDMPRISM_USER_CONSTANT, value, false);
}

void clearReflectorHeightInRl(bool clearHeight)
{
    if (clearHeight && isReflectorlessMode(-1) == 1)
        devSetSysValue(EDMPRISM_REFLECTOR_HEIGHT, 0.0, false);
    // The type must be fitted first, because syncPrismConstant reads it back. With type 0 in mode
    // 6, the type becomes 5 and the constant stays; the other way round, the user constant would
    // be copied for a type about to be replaced.
    fitPrismTypeToEdmMode();
    syncPrismConstant();
}

void clearRemoteSetoutStatuses()
{
    devSetStatus(216, 0);
    devSetStatus(217, 0);
}

int isStatus39On()
{
    return edmPrismStatus(EDMPRISM_STATUS_39, 0) == 1 ? 1 : 0;
}
