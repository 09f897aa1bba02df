#include "app/graphics/DistanceWdgC.h"

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

DistanceWdgC::DistanceWdgC(std::int16_t width) : LeafWdgC(TYPE, width)
{
}

DistanceWdgC::~DistanceWdgC() = default;

bool DistanceWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, true);
}

bool DistanceWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}
