#include "app/graphics/PercentWdgC.h"

#include "app/framework/AdgetC.h"

PercentWdgC::PercentWdgC() : LeafWdgC(TYPE, -1)
{
}

PercentWdgC::~PercentWdgC() = default;

bool PercentWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    clearContent(0);
    return true;
}
