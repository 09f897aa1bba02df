/*
 * Draws the picture for the current prism type and EDM mode, and only when one of the two status
 * values differs from those of the last draw. On a colour display a user prism's picture can go
 * over the main one. On a monochrome display it stands beside it, and some modes add a further
 * picture at a fixed x.
 */
#include "app/graphics/PrismTypeStateWdgC.h"

#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/StateWidgetSupport.h"

namespace
{
// The main picture of a prism type by EDM mode; overlay: a user prism whose
// own picture goes over it.
BITMAP_ID mainPicture(short type, short mode, bool colour, bool& overlay)
{
    overlay = false;
    const bool userType = type == 0 || type == 8;
    // The mode overrides the picture only for types 0 and 8: type 0 in mode 6 gives 156, while
    // type 3 in mode 6 goes on to the switch and gives 154.
    if ((mode == 6 || mode == 7 || mode == 9) && userType)
    {
        overlay = true;
        return 156;
    }
    if (mode == 10 && userType)
    {
        overlay = true;
        return 155;
    }
    switch (type)
    {
    case 0: return colour ? 149 : 151;
    case 1: return 151;
    case 2: return 152;
    case 3: return 154;
    case 4: return 155;
    case 5: return 156;
    case 6: return 157;
    case 7: return 158;
    case 8: return colour ? 150 : 151;
    case 9: return 153;
    case 10: return 159;
    default: return 0;
    }
}
} // namespace

PrismTypeStateWdgC::PrismTypeStateWdgC() : LeafWdgC(TYPE, 0), m_type(-1), m_mode(-1)
{
}

PrismTypeStateWdgC::PrismTypeStateWdgC(UIiStreamC& in, bool* ok) : LeafWdgC(TYPE, 0), m_type(-1), m_mode(-1)
{
    const bool read = PrismTypeStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

PrismTypeStateWdgC::PrismTypeStateWdgC(const PointT& p) : LeafWdgC(TYPE, 0), m_type(-1), m_mode(-1)
{
    setPositionPoint(p);
    // The rectangle takes its size from bitmap 149, whichever picture is drawn later.
    const SizeT s = stw::bitmapSize(149);
    setRect(RectT(p.x, p.y, p.x + s.width, p.y + s.height));
}

PrismTypeStateWdgC::~PrismTypeStateWdgC() = default;

void PrismTypeStateWdgC::init()
{
}

void PrismTypeStateWdgC::clearContent(int)
{
    // Forgets what was drawn, so the next draw paints even if type and mode have not changed.
    m_type = -1;
    m_mode = -1;
}

void PrismTypeStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const short type = stw::status(130);
    const short mode = stw::status(161);
    if (type == m_type && mode == m_mode)
        return;
    m_type = type;
    m_mode = mode;
    if (dc == nullptr)
        return;
    const bool colour = uiHasColourDisplay();
    bool overlay = false;
    BitmapRefC* main = stw::storeBitmap(mainPicture(type, mode, colour, overlay));
    const PointT at = getPosition();
    if (colour)
    {
        stw::drawKeyColour(dc, main, at);
        if (overlay && (type == 0 || type == 8))
            stw::drawKeyColour(dc, stw::storeBitmap(type == 0 ? 160 : 161), at, stw::SKIP_KEY_COLOUR);
        return;
    }
    const std::int32_t selector = dc->setColour(0);
    dc->restoreRegion(at, SizeT(24, 36));
    BitmapRefC* user = type == 0 ? stw::storeBitmap(160) : type == 8 ? stw::storeBitmap(161) : nullptr;
    if (user != nullptr)
    {
        stw::drawPlain(dc, main, at);
        const SizeT s = main != nullptr ? main->getSize() : SizeT();
        // One pixel column stays free between the two: a main picture 10 wide at x 100 puts this
        // one at x 111.
        stw::drawPlain(dc, user, PointT(at.x + s.width + 1, at.y));
    }
    else
    {
        stw::drawPlain(dc, main, PointT(at.x + 3, at.y));
    }
    // Modes 5 and 9 share picture 24; a mode not listed, such as 10, adds none.
    const BITMAP_ID measuring = mode == 1 ? 23 : (mode == 5 || mode == 9) ? 24 : mode == 6 ? 25 : 0;
    if (measuring != 0)
        stw::drawPlain(dc, stw::storeBitmap(measuring), PointT(263, at.y + 20));
    dc->setColour(selector);
}

bool PrismTypeStateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    return true;
}
