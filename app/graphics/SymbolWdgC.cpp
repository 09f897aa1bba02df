#include "app/graphics/SymbolWdgC.h"

#include "app/graphics/DisplayContextC.h"

SymbolWdgC::SymbolWdgC(WDG_TYPE type, const std::uint8_t* columns)
    : LeafWdgC(type, -1), m_picture(SizeT(13, 8), columns, 0), m_drawn(false)
{
}

SymbolWdgC::~SymbolWdgC() = default;

void SymbolWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (m_drawn || dc == nullptr)
        return;
    m_drawn = true;
    dc->drawBitmap(getPosition(), &m_picture);
}

void SymbolWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}
