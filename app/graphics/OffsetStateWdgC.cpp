#include "app/graphics/OffsetStateWdgC.h"

#include "app/framework/UiServices.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/StateWidgetSupport.h"

OffsetStateWdgC::OffsetStateWdgC() : LeafWdgC(TYPE, 0), m_state(-1)
{
}

OffsetStateWdgC::OffsetStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0), m_state(-1)
{
    const bool read = OffsetStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

OffsetStateWdgC::~OffsetStateWdgC() = default;

bool OffsetStateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    setPositionXY(281, 101);
    return true;
}

void OffsetStateWdgC::clearContent(int)
{
    m_state = -1;
}

void OffsetStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const short active = stw::status(168);
    if (active == m_state || dc == nullptr)
        return;
    m_state = active;
    if (active != 1)
        return;
    if (uiHasColourDisplay())
    {
        const DisplayColoursT previous = dc->setColours(DisplayColoursT());
        stw::drawPlain(dc, stw::storeBitmap(104), PointT(289, 172));
        dc->setColours(previous);
    }
    else
    {
        stw::drawPlain(dc, stw::storeBitmap(104), getPosition());
    }
}
