#include "app/graphics/CharInputStateWdgC.h"

#include "app/framework/DevFacade.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
std::int32_t (*s_modeQuery)() = nullptr;
}

void CharInputStateWdgC::setModeQuery(std::int32_t (*query)())
{
    s_modeQuery = query;
}

CharInputStateWdgC::CharInputStateWdgC() : LeafWdgC(TYPE, 0), m_numericKeyboard(false)
{
    init();
}

CharInputStateWdgC::CharInputStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0), m_numericKeyboard(false)
{
    const bool read = CharInputStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
    init();
}

CharInputStateWdgC::CharInputStateWdgC(const PointT& p) : LeafWdgC(TYPE, 0), m_numericKeyboard(false)
{
    setPositionPoint(p);
    const SizeT s = stw::bitmapSize(146);
    setRect(RectT(p.x, p.y, p.x + s.width, s.height));
    init();
}

CharInputStateWdgC::~CharInputStateWdgC() = default;

void CharInputStateWdgC::init()
{
    m_numericKeyboard = devHasProperty(static_cast<CSV::SensorTypePropertyT>(0));
}

void CharInputStateWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
}

void CharInputStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (!m_numericKeyboard || s_modeQuery == nullptr)
        return;
    const std::int32_t mode = s_modeQuery();
    const BITMAP_ID id = mode == 1 ? 147 : mode == 2 ? 146 : 0;
    if (id != 0)
        stw::drawKeyColour(dc, stw::storeBitmap(id), getPosition());
}

bool CharInputStateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    setPositionXY(261, 120);
    return true;
}
