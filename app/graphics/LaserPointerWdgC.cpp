#include "app/graphics/LaserPointerWdgC.h"

#include "app/framework/DevFacade.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
// Two bands of 8 rows, a byte a column from the left, bit 0 the band's top
// row: a disc 9 pixels across, and an empty picture of the same size.
const std::uint8_t LASER_ON[26] = {
    0x00, 0x00, 0x80, 0xE0, 0xF0, 0xF8, 0xF8, 0xF8, 0xF0, 0xE0, 0x80, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x07, 0x0F, 0x1F, 0x1F, 0x1F, 0x0F, 0x07, 0x01, 0x00, 0x00,
};
const std::uint8_t LASER_OFF[26] = {};
} // namespace

LaserPointerWdgC::LaserPointerWdgC()
    : LeafWdgC(TYPE, -1), m_on(SizeT(13, 16), LASER_ON, 0), m_off(SizeT(13, 16), LASER_OFF, 0),
      m_shown(STATE_UNKNOWN)
{
}

LaserPointerWdgC::~LaserPointerWdgC() = default;

void LaserPointerWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr)
        return;
    short state = 0;
    devGetStatus(STATUS_LASER_POINTER, state);
    if (state == m_shown)
        return;
    m_shown = state;
    // Ink and paper: the empty picture must erase the disc, which the
    // page's transparent selector would leave standing.
    const std::int32_t oldSelector = dc->setColour(0);
    dc->drawBitmap(getPosition(), state == 1 ? &m_on : &m_off);
    dc->setColour(oldSelector);
}

void LaserPointerWdgC::clearContent(int state)
{
    LeafWdgC::clearContent(state);
    m_shown = STATE_UNKNOWN;
}
