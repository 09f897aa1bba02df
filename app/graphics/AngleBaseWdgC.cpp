#include "app/graphics/AngleBaseWdgC.h"

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

AngleBaseWdgC::AngleBaseWdgC(WDG_TYPE type, std::int16_t width) : LeafWdgC(type, width)
{
}

AngleBaseWdgC::~AngleBaseWdgC() = default;

bool AngleBaseWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, true);
}

bool AngleBaseWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}
