#include "app/graphics/HorDistSymbWdgC.h"

#include "app/graphics/DisplayContextC.h"

namespace
{
// One band of 8 rows, a byte a column from the left, bit 0 the top row.
const std::uint8_t PICTURE[13] = {0x00, 0x50, 0x50, 0x58, 0x58, 0x58, 0x5C, 0x5C, 0x5C, 0x5E, 0x5E, 0x5E, 0x00};
} // namespace

HorDistSymbWdgC::HorDistSymbWdgC() : LeafWdgC(TYPE, -1), m_picture(SizeT(13, 8), PICTURE, 0), m_drawn(false)
{
}

HorDistSymbWdgC::~HorDistSymbWdgC() = default;

void HorDistSymbWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (m_drawn || dc == nullptr)
        return;
    m_drawn = true;
    dc->drawBitmap(getPosition(), &m_picture);
}

void HorDistSymbWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}
