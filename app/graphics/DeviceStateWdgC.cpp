#include "app/graphics/DeviceStateWdgC.h"

#include "app/graphics/StateWidgetSupport.h"

namespace
{
BITMAP_ID bluetoothPicture()
{
    return stw::status(74) == 1 ? 135 : 136;
}

// The state and its picture from the communication mode and link states.
void stateOf(std::int32_t& state, BITMAP_ID& picture)
{
    const short mode = stw::status(72);
    state = 4;
    picture = 132;
    switch (mode)
    {
    case 0:
        state = 0;
        picture = 133;
        break;
    case 1:
        if (const short usb = stw::status(81); usb == 0 || usb == 1)
        {
            state = 1;
            picture = 134;
        }
        break;
    case 2:
        state = 2;
        picture = stw::status(127) == 1 ? 138 : 139;
        break;
    case 3:
        if (const short link = stw::status(80); link >= 0 && link <= 2)
        {
            state = 3;
            picture = bluetoothPicture();
        }
        break;
    case 4:
        if (stw::status(81) == 1)
        {
            state = 1;
            picture = 134;
        }
        else if (stw::status(80) == 1)
        {
            state = 3;
            picture = bluetoothPicture();
        }
        break;
    default:
        break;
    }
}
} // namespace

DeviceStateWdgC::DeviceStateWdgC() : LeafWdgC(TYPE, 0), m_state(-1), m_picture(-1)
{
}

DeviceStateWdgC::DeviceStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0), m_state(-1), m_picture(-1)
{
    const bool read = DeviceStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

DeviceStateWdgC::DeviceStateWdgC(const PointT& p) : LeafWdgC(TYPE, 0), m_state(-1), m_picture(-1)
{
    setPositionPoint(p);
    SizeT s = stw::bitmapSize(133);
    if (s.width == 0 || s.height == 0)
        s = SizeT(32, 32);
    setRect(RectT(p.x, p.y, p.x + s.width, s.height));
}

DeviceStateWdgC::~DeviceStateWdgC() = default;

void DeviceStateWdgC::init()
{
}

void DeviceStateWdgC::clearContent(int)
{
    m_state = -1;
    m_picture = -1;
}

void DeviceStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    std::int32_t state = 0;
    BITMAP_ID picture = 0;
    stateOf(state, picture);
    // The picture counts too: Bluetooth and WiFi change it within one state.
    if (state == m_state && picture == m_picture)
        return;
    m_state = state;
    m_picture = picture;
    stw::drawKeyColour(dc, stw::storeBitmap(picture), getPosition());
}

bool DeviceStateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    setPositionXY(263, 82);
    return true;
}
