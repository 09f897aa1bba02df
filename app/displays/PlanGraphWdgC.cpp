/*
 * Provides the shared frame for plan views: common icons, a fixed screen place, the background,
 * symbol clamping and the offset line. The constructor registers the icons and sets the place, and
 * deserialize sets the place again after the layout is read. Deriving views paint the background,
 * hold symbol corners inside the extent and draw in colours set by a scoped pen. Clamping works in
 * screen coordinates, so it depends on the current widget position.
 */
#include "app/displays/PlanGraphWdgC.h"

#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
const COLOUR_CODE PLANGRAPH_OFFSET_COLOUR = 209;
} // namespace

PlanGraphWdgC::PlanGraphWdgC(WDG_TYPE type, BITMAP_ID backgroundId, const char* backgroundName, const RectT& area,
                             const SizeT& extent, const PointT& colourPlace, const PointT& monoPlace)
    : GraphicWdgC(type), m_prism(nullptr), m_instrument(nullptr), m_pointAt(unsetPoint()),
      m_stationAt(unsetPoint()), m_fixed(nullptr), m_measured(nullptr), m_background(nullptr), m_area(area),
      m_extent(extent), m_colourPlace(colourPlace), m_monoPlace(monoPlace)
{
    m_fixed = useIcon(190, "PointFix");
    m_measured = useIcon(191, "PointMeas");
    m_background = useIcon(backgroundId, backgroundName, true);
    m_prism = useIcon(179, "Stakeout_Prism");
    m_instrument = useIcon(196, "Meas_Instrument");
    place();
}

PlanGraphWdgC::~PlanGraphWdgC() = default;

void PlanGraphWdgC::place()
{
    if (uiHasColourDisplay())
    {
        setPositionXY(m_colourPlace.x, m_colourPlace.y);
        return;
    }
    DisplayContextC* dc = currentDisplay();
    // Without a display context the text height counts as 0, so the picture sits at the plain
    // monochrome offset.
    setPositionXY(m_monoPlace.x, (dc != nullptr ? dc->getCharSize().height : 0) + m_monoPlace.y);
}

bool PlanGraphWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    // Must follow the base call, since the position read from the layout would otherwise stand.
    place();
    return true;
}

// Copies the colours before replacing slot 0, and keeps the code that setColour answers. The
// context must not be null and must outlive the pen; nested pens have to end in reverse order, as
// scopes do.
PlanGraphWdgC::PenC::PenC(DisplayContextC* dc, COLOUR_CODE colour) : m_dc(dc), m_colours(dc->getColours()), m_code(0)
{
    DisplayColoursT colours = m_colours;
    colours.c[0] = colour;
    m_dc->setColours(colours);
    m_code = m_dc->setColour(0);
}

PlanGraphWdgC::PenC::~PenC()
{
    m_dc->setColour(m_code);
    m_dc->setColours(m_colours);
}

BitmapRefC* PlanGraphWdgC::pointIcon(const std::int32_t* kind) const
{
    if (kind == nullptr)
        return nullptr;
    // A kind other than 1 or 2 has no icon, so callers must expect null.
    return *kind == 1 ? m_fixed : *kind == 2 ? m_measured : nullptr;
}

void PlanGraphWdgC::drawBackground(DisplayContextC* dc, bool restoreUnder) const
{
    const PointT p = getPosition();
    const SizeT size(m_area.right - m_area.left, m_area.bottom - m_area.top + 1);
    // Without a background bitmap the region is restored in any case, because a frame alone would
    // leave the earlier drawing inside it.
    if (restoreUnder || m_background == nullptr)
        dc->restoreRegion(p, size);
    if (m_background != nullptr)
        dc->drawBitmap(p, m_background->get());
    else
        dc->drawRect(p, size);
}

// With size 10 and high 100, a corner at 95 moves to 90. A corner at 90 stays there but still sets
// held, since touching high counts. The high side is tested first, so it decides for a symbol too
// large for the range. held is not cleared here; the caller must start it at false.
std::int32_t PlanGraphWdgC::holdAxis(std::int32_t at, std::int32_t size, std::int32_t high, std::int32_t low,
                                     std::int32_t lowTo, bool* held)
{
    if (at + size < high && at >= low)
        return at;
    if (held != nullptr)
        *held = true;
    return at + size >= high ? high - size : lowTo;
}

PointT PlanGraphWdgC::holdPoint(const PointT& corner, std::int32_t margin) const
{
    const PointT p = getPosition();
    // The prism icon must have been loaded; callers check m_prism before asking for a corner.
    const SizeT size = m_prism->getSize();
    return PointT(holdAxis(corner.x, size.width, p.x + m_extent.width - 2, p.x + margin, p.x + margin),
                  holdAxis(corner.y, size.height, p.y + m_extent.height - 2, p.y + margin, p.y + margin));
}

PointT PlanGraphWdgC::holdInstrument(const PointT& corner) const
{
    const PointT p = getPosition();
    const SizeT size = m_instrument->getSize();
    // The left limit and its landing place differ: a corner at p.x + 1 stays, while one at p.x
    // jumps to p.x + 2. Vertically both are p.y + 1.
    return PointT(holdAxis(corner.x, size.width, p.x + m_extent.width - 2, p.x + 1, p.x + 2),
                  holdAxis(corner.y, size.height, p.y + m_extent.height - 2, p.y + 1, p.y + 1));
}

void PlanGraphWdgC::drawOffsetLine(DisplayContextC* dc, const PointT& from, const PointT& to)
{
    const PenC pen(dc, PLANGRAPH_OFFSET_COLOUR);
    const std::int32_t savedMode = dc->setDrawMode(3);
    dc->drawLine(from, to);
    // The mode goes back here; the pen restores colours and code when it leaves scope.
    dc->setDrawMode(savedMode);
}
