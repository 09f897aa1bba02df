#include "app/graphics/HeightParameterWdgC.h"

#include "app/framework/AdgetC.h"

HeightParameterWdgC::HeightParameterWdgC() : LeafWdgC(TYPE, -1)
{
}

HeightParameterWdgC::~HeightParameterWdgC() = default;

bool HeightParameterWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}
