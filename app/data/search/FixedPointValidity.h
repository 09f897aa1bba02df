#pragma once
#include <cstdint>

// The values of an entered fixed point, as the entry dialogs hold them.
struct EnteredFixedPointT
{
    const char* pointId;
    double easting;
    double northing;
    double height;
    const char* remark;
    double secondHeight;
};

// Where the point is entered: the point search's coordinate entry, the data
// manager's new-point and edit dialogs.
enum FixedPointFormT : std::uint8_t
{
    FIXED_POINT_FORM_SEARCH = 0,
    FIXED_POINT_FORM_NEW = 1,
    FIXED_POINT_FORM_EDIT = 2,
};

// The instrument's properties the rules read.
struct FixedPointPropertiesT
{
    bool mining;       // device property 312
    bool heightOnly;   // any of the device properties 211, 212, 213, 214, 219, 222
};

// The item type an entered point is stored as, by the first rule that
// applies: 18 (fixed point) or 56 (mining fixed point); 0 when the values
// that rule requires are missing. A value is set when it is not
// INVALID_DOUBLE, a text when it is not empty. Program code 123 (the search
// called from it) takes a point with a height and both or neither of
// easting and northing.
std::uint8_t enteredFixedPointType(const EnteredFixedPointT& point, FixedPointFormT form, std::uint8_t programCode,
                                   const FixedPointPropertiesT& properties);
// The properties of this instrument.
FixedPointPropertiesT fixedPointProperties();
