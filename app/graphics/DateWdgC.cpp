#include "app/graphics/DateWdgC.h"

#include "app/framework/AdgetC.h"

DateWdgC::DateWdgC() : LeafWdgC(TYPE, -1)
{
}

DateWdgC::~DateWdgC() = default;

bool DateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    if (AdgetC* adget = getAdget())
        adget->setWidget(this);
    return true;
}
