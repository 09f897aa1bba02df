#include "app/graphics/CompensatorAndFaceStateWdgC.h"

#include "app/graphics/StateWidgetSupport.h"

CompensatorAndFaceStateWdgC::CompensatorAndFaceStateWdgC() : LeafWdgC(TYPE, 0), m_state(0)
{
}

CompensatorAndFaceStateWdgC::CompensatorAndFaceStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0), m_state(0)
{
    const bool read = CompensatorAndFaceStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

CompensatorAndFaceStateWdgC::CompensatorAndFaceStateWdgC(const PointT& p) : LeafWdgC(TYPE, 0), m_state(0)
{
    setPositionPoint(p);
    const SizeT s = stw::bitmapSize(105);
    setRect(RectT(p.x, p.y, p.x + s.width + 32, p.y + s.height));
}

CompensatorAndFaceStateWdgC::~CompensatorAndFaceStateWdgC() = default;

void CompensatorAndFaceStateWdgC::init()
{
}

void CompensatorAndFaceStateWdgC::clearContent(int)
{
    m_state = 0;
}

void CompensatorAndFaceStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const short mode = stw::status(173);
    const short tilt = stw::status(174);
    const short face = stw::status(122);
    const std::int32_t state = mode != 1 ? 1 : tilt > 1 ? 2 : face == 0 ? 4 : 5;
    if (state == m_state)
        return;
    m_state = state;
    const BITMAP_ID id = state == 1 ? 106 : state == 2 ? 105 : state == 4 ? 108 : 109;
    stw::drawKeyColour(dc, stw::storeBitmap(id), getPosition());
}

bool CompensatorAndFaceStateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    setPositionXY(263, getOwnPosition().y);
    return true;
}
