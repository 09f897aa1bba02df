#include "app/graphics/AngleBaseWdgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/UIiStreamC.h"
#include "app/framework/UIoStreamC.h"

AngleBaseWdgC::AngleBaseWdgC(WDG_TYPE type, std::int16_t width) : LeafWdgC(type, width)
{
}

AngleBaseWdgC::~AngleBaseWdgC() = default;

bool AngleBaseWdgC::deserialize(UIiStreamC& in)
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

bool AngleBaseWdgC::serialize(UIoStreamC& out) const
{
    LeafWdgC::serialize(out);
    out.writeU16(static_cast<std::uint16_t>(getWidth()));
    return true;
}
