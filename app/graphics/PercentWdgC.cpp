#include "app/graphics/PercentWdgC.h"


PercentWdgC::PercentWdgC() : LeafWdgC(TYPE, -1)
{
}

PercentWdgC::~PercentWdgC() = default;

bool PercentWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, false);
}
