/*
 * Maps a set type and a setting to a system value or status id, and reads or writes it through the
 * device facade. The public functions only pick a column and a default; four helpers check the set
 * type, compute the id and make the device call. Nothing is cached, so a read asks the device
 * anew.
 */
#include "app/programs/traverse/undergroundsets/TolSetValues.h"

#include "app/framework/DevFacade.h"

namespace
{
// Three values in a row for each set type, so the ids depend on the column order used by the
// callers below.
constexpr unsigned short TOLSET_FIRST_VALUE = 1228;
constexpr unsigned short TOLSET_FIRST_STATUS = 312;

bool tolSetTypeValid(int setType)
{
    return setType >= 0 && setType <= 2;
}

// Column 0 angle, 1 and 2 the distances.
bool tolReadValue(int setType, int column, double fallback, double& value)
{
    // value is left untouched for a bad set type, so a caller that ignores the answer keeps what
    // it had.
    if (!tolSetTypeValid(setType))
        return false;
    double display = 0.0;
    double system = 0.0;
    // Set type 2, column 1 gives 1228 + 6 + 1 = 1235.
    const auto id = static_cast<unsigned short>(TOLSET_FIRST_VALUE + 3 * setType + column);
    // A stored 0 cannot be told from a missing value: a tolerance written as 0.0 reads back as the
    // fallback. The system result is used, not the display one.
    value = devGetSysValue(id, static_cast<VALUE_RELATION>(1), display, system) == 0 && system != 0.0 ? system
                                                                                                     : fallback;
    return true;
}

bool tolWriteValue(int setType, int column, double value)
{
    if (!tolSetTypeValid(setType))
        return false;
    return devSetSysValue(static_cast<unsigned short>(TOLSET_FIRST_VALUE + 3 * setType + column), value, false) == 0;
}

// Column 0 the count setting, 1 the option setting.
bool tolReadStatus(int setType, int column, std::int16_t fallback, std::int16_t& value)
{
    if (!tolSetTypeValid(setType))
        return false;
    short stored = 0;
    // Two statuses per set type: type 1, column 1 gives 312 + 2 + 1 = 315.
    const auto id = static_cast<unsigned short>(TOLSET_FIRST_STATUS + 2 * setType + column);
    // As with the values, 0 means not set: a count written as 0 reads back as 2.
    value = devGetStatus(id, stored) == 0 && stored != 0 ? stored : fallback;
    return true;
}

bool tolWriteStatus(int setType, int column, std::int16_t value)
{
    if (!tolSetTypeValid(setType))
        return false;
    return devSetStatus(static_cast<unsigned short>(TOLSET_FIRST_STATUS + 2 * setType + column), value) == 0;
}
} // namespace

bool tolGetAngleTolerance(int setType, double& value)
{
    return tolReadValue(setType, 0, TOL_DEFAULT_ANGLE, value);
}

bool tolGetDistanceTolerance1(int setType, double& value)
{
    return tolReadValue(setType, 1, TOL_DEFAULT_DISTANCE, value);
}

bool tolGetDistanceTolerance2(int setType, double& value)
{
    return tolReadValue(setType, 2, TOL_DEFAULT_DISTANCE, value);
}

bool tolGetCountSetting(int setType, std::int16_t& value)
{
    return tolReadStatus(setType, 0, TOL_DEFAULT_COUNT, value);
}

bool tolGetOptionSetting(int setType, std::int16_t& value)
{
    return tolReadStatus(setType, 1, TOL_DEFAULT_OPTION, value);
}

bool tolSetAngleTolerance(int setType, double value)
{
    return tolWriteValue(setType, 0, value);
}

bool tolSetDistanceTolerance1(int setType, double value)
{
    return tolWriteValue(setType, 1, value);
}

bool tolSetDistanceTolerance2(int setType, double value)
{
    return tolWriteValue(setType, 2, value);
}

bool tolSetCountSetting(int setType, std::int16_t value)
{
    return tolWriteStatus(setType, 0, value);
}

bool tolSetOptionSetting(int setType, std::int16_t value)
{
    return tolWriteStatus(setType, 1, value);
}
