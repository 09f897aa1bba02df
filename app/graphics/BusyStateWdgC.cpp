#include "app/graphics/BusyStateWdgC.h"

#include "app/framework/AdgetC.h"
#include "app/framework/DisplayContextIC.h"

BusyStateWdgC::BusyStateWdgC() : LeafWdgC(TYPE, 0)
{
}

BusyStateWdgC::BusyStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0)
{
    const bool read = LeafWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
    if (getAdget() != nullptr)
        getAdget()->setWidget(this);
}

BusyStateWdgC::~BusyStateWdgC()
{
    if (getAdget() != nullptr && getAdget()->getWidget() == this)
        getAdget()->setWidget(nullptr);
    if (DisplayContextIC* dc = DisplayContextIC::instance())
        dc->setFullRedraw();
}

void BusyStateWdgC::draw(DisplayContextC*, CommandC*&)
{
}
