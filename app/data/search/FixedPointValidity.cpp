/*
 * Decides which item type an entered fixed point can be stored as, or 0 when required values are
 * missing. The device properties are read separately by fixedPointProperties and passed in, so the
 * decision depends only on its arguments. The rules are tried in order, and the first whose
 * condition holds gives the final answer.
 */
#include "app/data/search/FixedPointValidity.h"

#include "app/framework/DevFacade.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
const std::uint8_t FIXEDPOINTVALIDITY_HEIGHT_PROGRAM = 123;

bool fixedPointIsSet(double value)
{
    // A NaN also counts as not set, because the comparison is false for it.
    return value < INVALID_DOUBLE;
}

bool fixedPointHasText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

bool fixedPointHasDevProperty(int property)
{
    return devHasProperty(static_cast<CSV::SensorTypePropertyT>(property));
}
} // namespace

std::uint8_t enteredFixedPointType(const EnteredFixedPointT& point, FixedPointFormT form, std::uint8_t programCode,
                                   const FixedPointPropertiesT& properties)
{
    const bool id = fixedPointHasText(point.pointId);
    const bool east = fixedPointIsSet(point.easting);
    const bool north = fixedPointIsSet(point.northing);
    const bool height = fixedPointIsSet(point.height);
    const bool plan = east && north;
    const bool noPlan = !east && !north;
    // One coordinate alone makes both plan and noPlan false, so a point with id, height and
    // easting but no northing gives 0.
    if (form == FIXED_POINT_FORM_SEARCH && programCode == FIXEDPOINTVALIDITY_HEIGHT_PROGRAM)
        return id && height && (plan || noPlan) ? FS_ITEM_FIXED_POINT : 0;
    // Either mining value commits the point to this rule: a remark without a second height gives 0
    // and does not fall back to an ordinary fixed point.
    if (properties.mining && (fixedPointHasText(point.remark) || fixedPointIsSet(point.secondHeight)))
        return plan && height && fixedPointIsSet(point.secondHeight) && id && fixedPointHasText(point.remark)
                   ? FS_ITEM_UGT_FIXED_POINT
                   : 0;
    // Height can stand in for the coordinates here, but only when both are missing.
    if (form == FIXED_POINT_FORM_EDIT || properties.heightOnly)
        return id && (plan || (noPlan && height)) ? FS_ITEM_FIXED_POINT : 0;
    return id && plan ? FS_ITEM_FIXED_POINT : 0;
}

FixedPointPropertiesT fixedPointProperties()
{
    FixedPointPropertiesT properties{fixedPointHasDevProperty(312), false};
    for (const int property : {211, 212, 213, 214, 219, 222})
        properties.heightOnly = properties.heightOnly || fixedPointHasDevProperty(property);
    return properties;
}
