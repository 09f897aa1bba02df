#include "app/graphics/CoordinateWdgC.h"

#include "app/framework/AdgetC.h"

CoordinateWdgC::CoordinateWdgC() : LeafWdgC(TYPE, -1)
{
}

CoordinateWdgC::~CoordinateWdgC() = default;

bool CoordinateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    clearContent(0);
    return true;
}
