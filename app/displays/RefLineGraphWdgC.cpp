#include "app/displays/RefLineGraphWdgC.h"

#include <cmath>

#include "app/displays/RefLineGraphAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "platform/CoreTypes.h"

namespace
{
// The extension leaves the solid line at least this long (pixels).
const std::int32_t REFLINE_MIN_SOLID = 20;
// Base lines and arrows; offset lines.
const COLOUR_CODE REFLINE_LINE_COLOUR = 133;
const COLOUR_CODE REFLINE_OFFSET_COLOUR = 209;
} // namespace

RefLineGraphWdgC::RefLineGraphWdgC()
    : GraphicWdgC(TYPE), m_fixed(nullptr), m_measured(nullptr), m_background(nullptr), m_prism(nullptr),
      m_instrument(nullptr), m_instrumentOut(nullptr), m_pointColumn(unsetPoint()), m_lastPointColumn(),
      m_stationColumn(unsetPoint()), m_lastStationColumn(), m_lineColumn(0), m_lastLineColumn(0), m_lower(),
      m_upper(), m_area(), m_extent(), m_pixelLength(0.0), m_lastPointLine(INVALID_DOUBLE),
      m_lastStationLine(INVALID_DOUBLE), m_lastDrawable(false), m_repaints(0), m_solidLower(unsetPoint()),
      m_solidUpper(unsetPoint()), m_pointAt(unsetPoint()), m_stationAt(unsetPoint()), m_stationOutside(false),
      m_endIcons(0)
{
    const bool colour = uiHasColourDisplay();
    m_fixed = useIcon(190, "PointFix");
    m_measured = useIcon(191, "PointMeas");
    m_background = useIcon(194, "Meas_Background", true);
    m_prism = useIcon(179, "Stakeout_Prism");
    m_instrument = useIcon(196, "Meas_Instrument");
    m_instrumentOut = useIcon(197, "Meas_Instrument_OOR", true);
    m_area = colour ? RectT(0, 0, 132, 134) : RectT(0, 0, 117, 120);
    m_extent = colour ? SizeT(132, 141) : SizeT(132, 120);
    const std::int32_t upper = m_prism != nullptr ? m_prism->getSize().height : 0;
    const std::int32_t centre = m_area.left + (m_area.right - m_area.left + 1) / 2;
    m_lower = PointT(centre, colour ? m_area.bottom - 1 : m_area.bottom - 10);
    m_upper = PointT(centre, upper);
    m_pixelLength = m_lower.y - m_upper.y;
    m_lineColumn = centre;
    m_lastLineColumn = centre;
    place();
}

RefLineGraphWdgC::~RefLineGraphWdgC() = default;

void RefLineGraphWdgC::place()
{
    if (uiHasColourDisplay())
    {
        setPositionXY(188, 75);
        return;
    }
    DisplayContextC* dc = currentDisplay();
    setPositionXY(169, (dc != nullptr ? dc->getCharSize().height : 0) + 1);
}

bool RefLineGraphWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    place();
    return true;
}

void RefLineGraphWdgC::clearContent(int)
{
    m_lastPointColumn = PointT(-1, -1);
    m_lastStationColumn = PointT(-1, -1);
}

BitmapRefC* RefLineGraphWdgC::endIcon(const std::int32_t* kind) const
{
    if (kind == nullptr)
        return nullptr;
    return *kind == 1 ? m_fixed : *kind == 2 ? m_measured : nullptr;
}

void RefLineGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const RefLineGraphAdgC* adget = dynamic_cast<const RefLineGraphAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr || m_prism == nullptr || m_instrument == nullptr)
        return;
    const bool colour = uiHasColourDisplay();
    dc->setColour(0);
    dc->setDrawMode(0);
    const double a = planValue(adget->getPointLine());
    const double b = planValue(adget->getPointOffset());
    const double cl = planValue(adget->getStationLine());
    const double d = planValue(adget->getStationOffset());
    const double e = planValue(adget->getLineLength());
    const bool aValid = a != INVALID_DOUBLE;
    const bool bValid = b != INVALID_DOUBLE;
    const bool dValid = d != INVALID_DOUBLE;
    // Everything but the background is scaled by the length: without a
    // usable one there is nothing to place, the instrument included. A
    // negative length (no line has one) would turn the extension's share
    // beyond 1 and push the line out of the picture.
    const bool drawable = e != INVALID_DOUBLE && e > 0.0;
    const std::int32_t w = m_area.right - m_area.left;
    const SizeT prismSize = m_prism->getSize();
    const SizeT instrumentSize = m_instrument->getSize();

    // 1. The base line's column: left of a point on the right, and so on.
    std::int32_t lineColumn = 0;
    if (!bValid)
        lineColumn = static_cast<std::int32_t>(w * 0.5);
    else if (std::fabs(b) < 0.001)
        lineColumn = m_lastLineColumn;
    else if (b > 0.0)
        lineColumn = 20;
    else
        lineColumn = w - 20;

    PointT pointColumn = unsetPoint();
    PointT stationColumn = unsetPoint();
    if (drawable)
    {
        // 2. Pixels per metre along the line.
        const double k = (m_lower.y - m_upper.y) / e;
        // 3. The measured point's column; a missing offset puts it on the line.
        if (aValid)
        {
            std::int32_t x = lineColumn + (bValid && b != 0.0 ? planTrunc(b * k) : 0);
            const bool beyond = dValid && bValid && ((b > 0.0 && d > 0.0 && d > b) || (b < 0.0 && d < 0.0 && d < b));
            const std::int32_t margin = beyond ? instrumentSize.width : 0;
            if (x >= w - margin - prismSize.width)
                x = w - margin - prismSize.width;
            else if (x < margin + 5)
                x = margin + 5;
            pointColumn = PointT(x, 0);
        }
        // 4. The instrument's column, on the point's scale across the line
        // when the point stands clear of it. Its height needs its line
        // distance: without one it is left out.
        if (dValid && cl != INVALID_DOUBLE)
        {
            double kh = k;
            if (bValid && std::fabs(b) > 1.0 && !isUnset(pointColumn))
                kh = std::fabs((lineColumn - pointColumn.x) / b);
            std::int32_t x = planTrunc(lineColumn + d * kh);
            x = x < 0 ? 0 : x > w ? w : x;
            stationColumn = PointT(x, 0);
        }
    }
    m_lineColumn = lineColumn;
    m_pointColumn = pointColumn;
    m_stationColumn = stationColumn;

    // 5. Nothing moved: the picture stands.
    if (lineColumn == m_lastLineColumn && pointColumn == m_lastPointColumn && stationColumn == m_lastStationColumn &&
        a == m_lastPointLine && cl == m_lastStationLine && drawable == m_lastDrawable)
        return;
    m_lastLineColumn = lineColumn;
    m_lastPointColumn = pointColumn;
    m_lastStationColumn = stationColumn;
    m_lastPointLine = a;
    m_lastStationLine = cl;
    m_lastDrawable = drawable;
    ++m_repaints;
    m_solidLower = unsetPoint();
    m_solidUpper = unsetPoint();
    m_pointAt = unsetPoint();
    m_stationAt = unsetPoint();
    m_stationOutside = false;
    m_endIcons = 0;

    // 6. The background.
    const PointT p = getPosition();
    const SizeT areaSize(w, m_area.bottom - m_area.top + 1);
    dc->restoreRegion(p, areaSize);
    if (m_background != nullptr)
        dc->drawBitmap(p, m_background->get());
    else
        dc->drawRect(p, areaSize);
    if (!drawable)
        return;

    // 7. The line's ends on the screen.
    PointT c(p.x + lineColumn, p.y + m_lower.y);
    PointT t(p.x + lineColumn, p.y + m_upper.y);
    const std::int32_t bottomLimit = p.y + m_extent.height - 2;

    // 8. The base line, extended to a point before its start or beyond its end.
    if (lineColumn > 0 && lineColumn < w)
    {
        const DisplayColoursT savedColours = dc->getColours();
        DisplayColoursT colours = savedColours;
        colours.c[0] = REFLINE_LINE_COLOUR;
        dc->setColours(colours);
        const std::int32_t savedColour = dc->setColour(0);
        dc->setDrawMode(1);
        if (aValid && (a < 0.0 || a > e))
        {
            const double beyond = a > e ? a - e : a;
            const double length = std::fabs(double(c.y) - t.y);
            std::int32_t outside = planTrunc(std::fabs(beyond) / (std::fabs(beyond) + e) * length);
            std::int32_t solid = planTrunc(length) - outside;
            if (solid < REFLINE_MIN_SOLID)
            {
                solid = REFLINE_MIN_SOLID;
                outside = planTrunc(length) - REFLINE_MIN_SOLID;
            }
            const PointT m(c.x, a < 0.0 ? c.y - std::abs(outside) : c.y);
            dc->setDrawMode(2);
            dc->drawLine(PointT(c.x, bottomLimit), m);
            dc->setDrawMode(1);
            const PointT solidTop(m.x, m.y - solid + 5);
            dc->drawLine(m, solidTop);
            dc->setDrawMode(2);
            dc->drawLine(solidTop, PointT(m.x, p.y + 2));
            dc->setDrawMode(1);
            m_solidLower = m;
            m_solidUpper = solidTop;
            t = PointT(m.x, m.y - solid);
            c = m;
        }
        else
        {
            m_solidLower = c;
            m_solidUpper = PointT(t.x, t.y + 5);
            dc->drawLine(c, m_solidUpper);
        }
        BitmapRefC* start = endIcon(adget->getStartKind());
        BitmapRefC* end = endIcon(adget->getEndKind());
        if (start != nullptr && end != nullptr)
        {
            const std::int32_t previous = dc->setColour(3);
            const SizeT s = start->getSize();
            dc->drawBitmap(PointT(c.x - s.width / 2, c.y - s.height / 2), start->get());
            const SizeT f = end->getSize();
            dc->drawBitmap(PointT(t.x - f.width / 2, t.y - f.height / 2), end->get());
            dc->setColour(previous);
            m_endIcons = 2;
        }
        drawArrowHead(dc, PointT(t.x, t.y + 5), PointT(c.x, t.y + 12), 0.0);
        dc->setColour(savedColour);
        dc->setColours(savedColours);
    }

    // The picture's height of the base line, for the two line distances.
    const double pixels = std::fabs(double(c.y) - t.y);
    const std::int32_t iconCode = colour ? 3 : 2;
    // 9. The measured point stands on its place.
    if (!isUnset(pointColumn) && c != t)
    {
        std::int32_t left = p.x + pointColumn.x - prismSize.width / 2;
        std::int32_t upper = c.y - planTrunc(a * pixels / e) - prismSize.height;
        if (left + prismSize.width >= p.x + m_extent.width)
            left = p.x + m_extent.width - prismSize.width;
        else if (left < p.x + instrumentSize.width)
            left = p.x + instrumentSize.width;
        if (upper + prismSize.height >= bottomLimit)
            upper = p.y + m_extent.height - prismSize.height - 2;
        else if (upper < p.y + 2)
            upper = p.y + 2;
        dc->setColour(iconCode);
        dc->drawBitmap(PointT(left, upper), m_prism->get());
        dc->setColour(0);
        m_pointAt = PointT(left, upper);
        // 10. Its offset line, square to the base line.
        const PointT anchor(left + prismSize.width / 2, upper + prismSize.height);
        const std::int32_t lineX = p.x + lineColumn;
        if (lineX != anchor.x)
        {
            const DisplayColoursT savedColours = dc->getColours();
            DisplayColoursT colours = savedColours;
            colours.c[0] = REFLINE_OFFSET_COLOUR;
            dc->setColours(colours);
            const std::int32_t savedMode = dc->setDrawMode(3);
            dc->drawLine(PointT(lineX > anchor.x ? lineX - 1 : lineX + 1, anchor.y), anchor);
            dc->setDrawMode(savedMode);
            dc->setColours(savedColours);
        }
    }

    // 11. The instrument, marked when held inside the picture.
    if (!isUnset(stationColumn) && c != t)
    {
        bool outside = false;
        std::int32_t left = p.x + stationColumn.x - instrumentSize.width / 2;
        std::int32_t upper = c.y - planTrunc(cl * pixels / e) - instrumentSize.height;
        if (left + instrumentSize.width >= p.x + 130)
        {
            left = p.x + 130 - instrumentSize.width;
            outside = true;
        }
        else if (left < p.x + 1)
        {
            left = p.x + instrumentSize.width;
            outside = true;
        }
        if (upper + instrumentSize.height >= bottomLimit)
        {
            upper = p.y + m_extent.height - instrumentSize.height - 2;
            outside = true;
        }
        else if (upper < p.y + 1)
        {
            upper = p.y + 2;
            outside = true;
        }
        BitmapRefC* icon = m_instrument;
        if (colour)
        {
            dc->setColour(3);
            if (outside)
                icon = m_instrumentOut;
        }
        else
        {
            dc->setColour(outside ? 1 : 2);
        }
        if (icon != nullptr)
            dc->drawBitmap(PointT(left, upper), icon->get());
        dc->setColour(0);
        m_stationAt = PointT(left, upper);
        m_stationOutside = outside;
    }
}
