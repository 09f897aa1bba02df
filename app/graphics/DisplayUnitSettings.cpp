#include "app/graphics/DisplayUnitSettings.h"

#include "app/framework/DevFacade.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace
{
using units::AngleResolutionT;

// The levels the common settings offer, the finest first (what a pair
// no level names becomes). In degrees-minutes-seconds three decimals are
// tens of seconds.
const AngleResolutionT DECIMAL_LEVELS[] = {{4, 1}, {4, 5}, {3, 1}};
const AngleResolutionT DMS_LEVELS[] = {{4, 1}, {4, 5}, {3, 1}, {5, 1}};
const AngleResolutionT FOURTH_LEVELS[] = {{2, 1}, {2, 5}, {1, 1}, {3, 1}};

// Display code by stored angle code 0 to 3.
const ANGLE_UNIT ANGLE_DISPLAY[] = {3, 2, 1, 4};

struct DistCodeT
{
    std::int16_t stored;
    DIST_UNIT display;
};
const DistCodeT DIST_CODES[] = {{0, 1}, {1, 2}, {2, 3}, {7, 4}};

bool isStoredAngle(std::int16_t code)
{
    return code >= 0 && code <= 3;
}

bool isStoredDistance(std::int16_t code)
{
    for (const DistCodeT& c : DIST_CODES)
        if (c.stored == code)
            return true;
    return false;
}

short readRepaired(unsigned short id, bool (*valid)(std::int16_t), std::int16_t& code)
{
    short value = 0;
    const short rc = devGetStatus(id, value);
    if (rc != 0)
    {
        code = 0;
        return rc;
    }
    if (!valid(value))
    {
        value = 0;
        devSetStatus(id, 0);
    }
    code = value;
    return rc;
}
} // namespace

namespace units
{
const AngleResolutionT* angleResolutions(std::int16_t storedUnit, int& count)
{
    switch (storedUnit)
    {
    case 0:
    case 1:
        count = 3;
        return DECIMAL_LEVELS;
    case 2:
        count = 4;
        return DMS_LEVELS;
    case 3:
        count = 4;
        return FOURTH_LEVELS;
    default:
        count = 0;
        return nullptr;
    }
}
} // namespace units

short readAngleUnitStatus(std::int16_t& code)
{
    return readRepaired(units::ST_ANGLE_UNIT, isStoredAngle, code);
}

short readDistanceUnitStatus(std::int16_t& code)
{
    return readRepaired(units::ST_DIST_UNIT, isStoredDistance, code);
}

ANGLE_UNIT getAngleDisplayUnit()
{
    std::int16_t code = 0;
    if (readAngleUnitStatus(code) != 0)
        return 0;
    return ANGLE_DISPLAY[code];
}

DIST_UNIT getDistanceDisplayUnit()
{
    std::int16_t code = 0;
    if (readDistanceUnitStatus(code) != 0)
        return 0;
    return distanceDisplayUnitOf(code);
}

DIST_UNIT distanceDisplayUnitOf(std::int16_t storedCode)
{
    for (const DistCodeT& c : DIST_CODES)
        if (c.stored == storedCode)
            return c.display;
    return 0;
}

bool setAngleDisplayUnit(ANGLE_UNIT unit)
{
    for (std::int16_t stored = 0; stored <= 3; ++stored)
        if (ANGLE_DISPLAY[stored] == unit)
            return devSetStatus(units::ST_ANGLE_UNIT, stored) == 0;
    return false;
}

bool setDistanceDisplayUnit(DIST_UNIT unit)
{
    for (const DistCodeT& c : DIST_CODES)
        if (c.display == unit)
            return writeDistanceUnitStatus(c.stored);
    return false;
}

bool writeDistanceUnitStatus(std::int16_t code)
{
    if (!isStoredDistance(code))
        return false;
    return devSetStatus(units::ST_DIST_UNIT, code) == 0;
}

bool writeAngleUnitStatus(std::int16_t code)
{
    if (!isStoredAngle(code))
        return false;
    short decimals = 0;
    short step = 0;
    devGetStatus(units::ST_ANGLE_DECIMALS, decimals);
    devGetStatus(units::ST_ANGLE_STEP, step);
    adaptAngleResolution(code, decimals, step);
    const bool unitOk = devSetStatus(units::ST_ANGLE_UNIT, code) == 0;
    const bool decimalsOk = devSetStatus(units::ST_ANGLE_DECIMALS, decimals) == 0;
    const bool stepOk = devSetStatus(units::ST_ANGLE_STEP, step) == 0;
    return unitOk && decimalsOk && stepOk;
}

void adaptAngleResolution(std::int16_t storedUnit, std::int16_t& decimals, std::int16_t& step)
{
    int count = 0;
    const AngleResolutionT* levels = units::angleResolutions(storedUnit, count);
    if (levels == nullptr)
        return;
    int level = 0;
    for (int i = 0; i < count; ++i)
        if (levels[i].decimals == decimals && levels[i].step == step)
            level = i;
    decimals = levels[level].decimals;
    step = levels[level].step;
}

bool getShownSettingsGeneration(std::uint32_t& generation)
{
    const StatusPoolIC* pool = StatusPoolIC::instance();
    return pool != nullptr && pool->getShownSettingsGeneration(generation);
}
