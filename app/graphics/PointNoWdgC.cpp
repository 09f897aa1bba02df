/*
 * Moves a point number field between the layout stream and the widget.
 */
#include "app/graphics/PointNoWdgC.h"

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

PointNoWdgC::PointNoWdgC(std::int16_t width) : LeafWdgC(TYPE, width)
{
}

PointNoWdgC::~PointNoWdgC() = default;

bool PointNoWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, true);
}

bool PointNoWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    // An unset width of -1 is written as 65535.
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}
