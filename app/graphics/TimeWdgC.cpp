#include "app/graphics/TimeWdgC.h"

#include "app/framework/AdgetC.h"

TimeWdgC::TimeWdgC() : LeafWdgC(TYPE, -1)
{
}

TimeWdgC::~TimeWdgC() = default;

bool TimeWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}
