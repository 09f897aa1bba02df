#include "app/graphics/NumericWdgC.h"

#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

NumericWdgC::NumericWdgC(std::int16_t width) : LeafWdgC(TYPE, width)
{
}

NumericWdgC::~NumericWdgC() = default;

bool NumericWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, true);
}

bool NumericWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}
