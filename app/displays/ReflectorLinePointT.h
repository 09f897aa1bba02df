#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"

// A vertex of the reflector view's figure: how the segment that starts here
// is drawn (the display context's drawing mode and first colour), whether an
// arrowhead sits here on the segment that starts here (start arrow 1) or on
// the one that ends here (end arrow 2), and the point.
struct ReflectorLinePointT
{
    std::int32_t style = 0;
    std::uint8_t colour = 0;
    std::int32_t startArrow = 0;
    std::int32_t endArrow = 0;
    CoordPointC point;
};
