#include "app/graphics/LengthDifferenceWdgC.h"

#include "app/framework/AdgetC.h"

LengthDifferenceWdgC::LengthDifferenceWdgC() : LeafWdgC(TYPE, -1)
{
}

LengthDifferenceWdgC::~LengthDifferenceWdgC() = default;

bool LengthDifferenceWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}
