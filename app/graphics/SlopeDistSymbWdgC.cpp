#include "app/graphics/SlopeDistSymbWdgC.h"

#include "app/graphics/DisplayContextC.h"

namespace
{
// One band of 8 rows, a byte a column from the left, bit 0 the top row.
const std::uint8_t PICTURE[13] = {0x00, 0x20, 0x20, 0x50, 0x50, 0x68, 0x68, 0x74, 0x74, 0x7A, 0x7A, 0x7C, 0x00};
} // namespace

SlopeDistSymbWdgC::SlopeDistSymbWdgC() : LeafWdgC(TYPE, -1), m_picture(SizeT(13, 8), PICTURE, 0), m_drawn(false)
{
}

SlopeDistSymbWdgC::~SlopeDistSymbWdgC() = default;

void SlopeDistSymbWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (m_drawn || dc == nullptr)
        return;
    m_drawn = true;
    dc->drawBitmap(getPosition(), &m_picture);
}

void SlopeDistSymbWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_drawn = false;
}
