#include "app/graphics/DistanceWdgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

DistanceWdgC::DistanceWdgC(std::int16_t width) : LeafWdgC(TYPE, width)
{
}

DistanceWdgC::~DistanceWdgC() = default;

bool DistanceWdgC::deserialize(UIiStreamC& in)
{
    std::uint16_t width = 0;
    if (!LeafWdgC::deserialize(in) || !in.readU16(width))
        return false;
    setWidth(static_cast<std::int16_t>(width));
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    clearContent(0);
    return true;
}

bool DistanceWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}
