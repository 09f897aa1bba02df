#include "app/graphics/TimeStateWdgC.h"

#include "app/framework/DevFacade.h"
#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/StateWidgetSupport.h"
#include "platform/LocalTime.h"

namespace
{
// Set by the main object's device messages: 0 none, 1 to 3 the pictures.
std::int32_t g_screenOverlay = 0;
} // namespace

void TimeStateWdgC::setScreenOverlay(std::int32_t picture)
{
    g_screenOverlay = picture;
}

std::int32_t TimeStateWdgC::getScreenOverlay()
{
    return g_screenOverlay;
}

TimeStateWdgC::TimeStateWdgC() : LeafWdgC(TYPE, 0), m_hour(-1), m_minute(-1), m_overlayLoaded(false)
{
}

TimeStateWdgC::TimeStateWdgC(UIiStreamC& in, bool* ok)
    : LeafWdgC(TYPE, 0), m_hour(-1), m_minute(-1), m_overlayLoaded(false)
{
    const bool read = TimeStateWdgC::deserialize(in);
    if (ok != nullptr)
        *ok = read;
}

TimeStateWdgC::TimeStateWdgC(const PointT& p) : LeafWdgC(TYPE, 0), m_hour(-1), m_minute(-1), m_overlayLoaded(false)
{
    setPositionPoint(p);
    setRect(RectT(p.x - 9, 0, p.x + 55, p.y + 32));
}

TimeStateWdgC::~TimeStateWdgC() = default;

void TimeStateWdgC::init()
{
}

void TimeStateWdgC::clearContent(int)
{
    m_hour = -1;
    m_minute = -1;
}

void TimeStateWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    if (dc == nullptr)
        return;
    const plat::SystemTimeT now = plat::getLocalTime();
    const bool overlay = g_screenOverlay > 0;
    if (!overlay && !m_overlayLoaded && now.hour == m_hour && now.minute == m_minute)
        return;
    m_hour = now.hour;
    m_minute = now.minute;

    const PointT hourAt(getPosition().x, getPosition().y + 7);
    const PointT minuteAt(hourAt.x + 28, hourAt.y);
    const SizeT cell = dc->getCharSize();

    DisplayColoursT paper;
    const std::uint8_t paperCodes[6] = {185, 228, 254, 169, 209, 255};
    for (int i = 0; i < 6; ++i)
        paper.c[i] = paperCodes[i];
    const DisplayColoursT previous = dc->setColours(paper);
    const std::int32_t selector = dc->setColour(0);
    dc->restoreRegion(hourAt, SizeT(22, cell.height));
    dc->restoreRegion(minuteAt, SizeT(22, cell.height));
    dc->setColours(previous);

    DisplayColoursT ink;
    const std::uint8_t inkCodes[6] = {0, 0, 0, 254, 209, 255};
    for (int i = 0; i < 6; ++i)
        ink.c[i] = inkCodes[i];
    const std::int32_t step4Selector = dc->setColour(3);
    const DisplayColoursT step4Colours = dc->setColours(ink);
    FixStringT text;
    text.format("%02d", now.hour);
    dc->drawText(hourAt, text, cell);
    text.format("%02d", now.minute);
    dc->drawText(minuteAt, text, cell);
    dc->setColours(step4Colours);
    dc->setColour(step4Selector);
    (void)selector;

    BitmapStoreC* store = BitmapStoreC::getInstance();
    if (overlay)
    {
        if (!m_overlayLoaded)
        {
            struct PictureT
            {
                BITMAP_ID id;
                const char* format;
            };
            static const PictureT PICTURES[] = {
                {198, "%sbt_lss.bmp"}, {199, "%sOmbriel_BootLogo.bmp"}, {200, "%sOmbriel_BootLogoColor.bmp"}};
            char path[261];
            for (const PictureT& p : PICTURES)
                if (stw::formatPath(path, sizeof path, devGetBitmapPath(), p.format))
                    store->add(p.id, path);
            m_overlayLoaded = true;
        }
        if (g_screenOverlay <= 3)
            stw::drawPlain(dc, stw::storeBitmap(197 + g_screenOverlay), PointT(0, 0));
    }
    else if (m_overlayLoaded)
    {
        for (BITMAP_ID id = 198; id <= 200; ++id)
            store->remove(id);
        m_overlayLoaded = false;
    }
}

bool TimeStateWdgC::deserialize(UIiStreamC& in)
{
    if (!LeafWdgC::deserialize(in))
        return false;
    return true;
}
