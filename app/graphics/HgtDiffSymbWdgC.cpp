#include "app/graphics/HgtDiffSymbWdgC.h"

#include "app/graphics/DisplayContextC.h"

namespace
{
// One band of 8 rows, a byte a column from the left, bit 0 the top row.
const std::uint8_t PICTURE[13] = {0x00, 0x40, 0x40, 0x60, 0x60, 0x70, 0x70, 0x78, 0x78, 0x7C, 0x00, 0x7C, 0x00};
} // namespace

HgtDiffSymbWdgC::HgtDiffSymbWdgC() : LeafWdgC(TYPE, -1), m_picture(SizeT(13, 8), PICTURE, 0), m_drawn(false)
{
}

HgtDiffSymbWdgC::~HgtDiffSymbWdgC() = default;

void HgtDiffSymbWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (m_drawn || dc == nullptr)
        return;
    m_drawn = true;
    dc->drawBitmap(getPosition(), &m_picture);
}

void HgtDiffSymbWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}
