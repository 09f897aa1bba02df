/*
 * Paints a base line upright, with a measured point and the instrument placed by line distance and
 * offset. A draw first works out the columns and repaints only if one of the compared values
 * differs from the last repaint. The line is painted before the symbols, because a point before
 * its start or beyond its end shortens the solid part and moves its ends, and the symbols take
 * their vertical scale from those ends. Columns are relative to the widget, while line ends and
 * icon places are on the screen.
 */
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
} // namespace

// Lives for one draw: draw fills in the values, placeColumns the columns, and drawExtended may
// still move c and t.
struct RefLineGraphWdgC::LineT
{
    // The measured point's line distance and offset, the instrument's, and
    // the line's length.
    double a = INVALID_DOUBLE;
    double b = INVALID_DOUBLE;
    double cl = INVALID_DOUBLE;
    double d = INVALID_DOUBLE;
    double e = INVALID_DOUBLE;
    // Everything but the background is scaled by the length: without a
    // usable one there is nothing to place, the instrument included. A
    // negative length (no line has one) would turn the extension's share
    // beyond 1 and push the line out of the picture.
    bool drawable = false;
    std::int32_t lineColumn = 0;
    PointT pointColumn;
    PointT stationColumn;
    // The line's lower and upper end on the screen, and the lowest row a
    // symbol may reach.
    PointT c;
    PointT t;
    std::int32_t bottomLimit = 0;
};

RefLineGraphWdgC::RefLineGraphWdgC()
    : PlanGraphWdgC(TYPE, 194, "Meas_Background", uiHasColourDisplay() ? RectT(0, 0, 132, 134) : RectT(0, 0, 117, 120),
                    uiHasColourDisplay() ? SizeT(132, 141) : SizeT(132, 120), PointT(188, 75), PointT(169, 1)),
      m_instrumentOut(nullptr), m_pointColumn(unsetPoint()), m_lastPointColumn(), m_stationColumn(unsetPoint()),
      m_lastStationColumn(), m_lineColumn(0), m_lastLineColumn(0), m_lower(), m_upper(), m_pixelLength(0.0),
      m_lastPointLine(INVALID_DOUBLE), m_lastStationLine(INVALID_DOUBLE), m_lastDrawable(false), m_repaints(0),
      m_solidLower(unsetPoint()), m_solidUpper(unsetPoint()), m_stationOutside(false), m_endIcons(0)
{
    m_instrumentOut = useIcon(197, "Meas_Instrument_OOR", true);
    const RectT& area = getArea();
    const std::int32_t upper = m_prism != nullptr ? m_prism->getSize().height : 0;
    // With an area from 0 to 132 this is 133 / 2 = 66.
    const std::int32_t centre = area.left + (area.right - area.left + 1) / 2;
    m_lower = PointT(centre, uiHasColourDisplay() ? area.bottom - 1 : area.bottom - 10);
    // One prism height stays free above the line, so a prism standing on its upper end still fits.
    m_upper = PointT(centre, upper);
    m_pixelLength = m_lower.y - m_upper.y;
    m_lineColumn = centre;
    m_lastLineColumn = centre;
}

RefLineGraphWdgC::~RefLineGraphWdgC() = default;

void RefLineGraphWdgC::clearContent(int)
{
    // A placed column has y 0, so it can never equal these values and the next draw that places
    // one repaints.
    m_lastPointColumn = PointT(-1, -1);
    m_lastStationColumn = PointT(-1, -1);
}

void RefLineGraphWdgC::placeColumns(LineT& line) const
{
    const std::int32_t w = getArea().right - getArea().left;
    // Missing values are sorted out first, as INVALID_DOUBLE is itself a number that the sign
    // tests below would accept. An offset under a millimetre keeps the last column, so the line
    // does not jump from side to side while the point is close to it.
    const bool bValid = line.b != INVALID_DOUBLE;
    const bool dValid = line.d != INVALID_DOUBLE;
    // The base line's column: left of a point on the right, and so on.
    if (!bValid)
        line.lineColumn = static_cast<std::int32_t>(w * 0.5);
    else if (std::fabs(line.b) < 0.001)
        line.lineColumn = m_lastLineColumn;
    else if (line.b > 0.0)
        line.lineColumn = 20;
    else
        line.lineColumn = w - 20;
    line.pointColumn = unsetPoint();
    line.stationColumn = unsetPoint();
    if (!line.drawable)
        return;
    // Pixels per metre along the line.
    const double k = (m_lower.y - m_upper.y) / line.e;
    const double b = line.b;
    const double d = line.d;
    // The measured point's column; a missing offset puts it on the line.
    if (line.a != INVALID_DOUBLE)
    {
        // At 2 pixels per metre, with the line at column 20, an offset of 10 m puts the point at
        // column 40.
        std::int32_t x = line.lineColumn + (bValid && b != 0.0 ? planTrunc(b * k) : 0);
        // An instrument on the same side but farther out than the point needs room between the
        // point and the edge, so its width becomes the margin.
        const bool beyond = dValid && bValid && ((b > 0.0 && d > 0.0 && d > b) || (b < 0.0 && d < 0.0 && d < b));
        const std::int32_t margin = beyond ? m_instrument->getSize().width : 0;
        const std::int32_t prismWidth = m_prism->getSize().width;
        // With w 132, a prism 16 wide and no margin, a column of 140 is held at 116.
        if (x >= w - margin - prismWidth)
            x = w - margin - prismWidth;
        else if (x < margin + 5)
            x = margin + 5;
        line.pointColumn = PointT(x, 0);
    }
    // The instrument's column, on the point's scale across the line when
    // the point stands clear of it. Its height needs its line distance:
    // without one it is left out.
    if (dValid && line.cl != INVALID_DOUBLE)
    {
        double kh = k;
        // A point held at the edge has fewer pixels per metre than k, and using its scale keeps
        // the instrument on the correct side of it. With the line at 20 and the point at 116 for
        // 60 m the scale is 1.6, so an instrument at 30 m lands on column 68. The limit of 1 m
        // keeps tiny offsets out of the division.
        if (bValid && std::fabs(b) > 1.0 && !isUnset(line.pointColumn))
            kh = std::fabs((line.lineColumn - line.pointColumn.x) / b);
        std::int32_t x = planTrunc(line.lineColumn + d * kh);
        x = x < 0 ? 0 : x > w ? w : x;
        line.stationColumn = PointT(x, 0);
    }
}

// Must run after placeColumns, which reads the last line column that this replaces. The comparison
// is exact, so even the smallest change of a line distance repaints.
bool RefLineGraphWdgC::takeChange(const LineT& line)
{
    if (line.lineColumn == m_lastLineColumn && line.pointColumn == m_lastPointColumn &&
        line.stationColumn == m_lastStationColumn && line.a == m_lastPointLine && line.cl == m_lastStationLine &&
        line.drawable == m_lastDrawable)
        return false;
    m_lastLineColumn = line.lineColumn;
    m_lastPointColumn = line.pointColumn;
    m_lastStationColumn = line.stationColumn;
    m_lastPointLine = line.a;
    m_lastStationLine = line.cl;
    m_lastDrawable = line.drawable;
    ++m_repaints;
    // Whatever this repaint leaves out must read as unset, so the earlier results go before
    // anything is drawn.
    m_solidLower = unsetPoint();
    m_solidUpper = unsetPoint();
    m_pointAt = unsetPoint();
    m_stationAt = unsetPoint();
    m_stationOutside = false;
    m_endIcons = 0;
    return true;
}

void RefLineGraphWdgC::drawExtended(DisplayContextC* dc, LineT& line)
{
    const PointT p = getPosition();
    const double a = line.a;
    const double e = line.e;
    const double beyond = a > e ? a - e : a;
    const double length = std::fabs(double(line.c.y) - line.t.y);
    std::int32_t outside = planTrunc(std::fabs(beyond) / (std::fabs(beyond) + e) * length);
    std::int32_t solid = planTrunc(length) - outside;
    // A far point would squeeze the line away: 1000 m on a line of 10 m leaves it 2 of 113 pixels.
    // It then gets 20 and the outside 93.
    if (solid < REFLINE_MIN_SOLID)
    {
        solid = REFLINE_MIN_SOLID;
        outside = planTrunc(length) - REFLINE_MIN_SOLID;
    }
    // A point before the start needs its room below, so the lower end moves up. For a point beyond
    // the end the lower end stays and the upper one comes down.
    const PointT m(line.c.x, a < 0.0 ? line.c.y - std::abs(outside) : line.c.y);
    dc->setDrawMode(2);
    dc->drawLine(PointT(line.c.x, line.bottomLimit), m);
    dc->setDrawMode(1);
    // The solid line stops 5 pixels below the upper end, where drawBaseLine puts the arrow's tip.
    const PointT solidTop(m.x, m.y - solid + 5);
    dc->drawLine(m, solidTop);
    dc->setDrawMode(2);
    dc->drawLine(solidTop, PointT(m.x, p.y + 2));
    dc->setDrawMode(1);
    m_solidLower = m;
    m_solidUpper = solidTop;
    // The symbols are scaled by these moved ends. In the example of 75 m on 50 m the point comes
    // out 75 * 76 / 50 = 114 pixels up, close to the full height.
    line.t = PointT(m.x, m.y - solid);
    line.c = m;
}

void RefLineGraphWdgC::drawBaseLine(DisplayContextC* dc, const RefLineGraphAdgC& adget, LineT& line)
{
    const std::int32_t w = getArea().right - getArea().left;
    // A line column on or past the edge leaves out the line together with its icons and arrow.
    if (line.lineColumn <= 0 || line.lineColumn >= w)
        return;
    const PenC pen(dc, LINE_COLOUR);
    dc->setDrawMode(1);
    if (line.a != INVALID_DOUBLE && (line.a < 0.0 || line.a > line.e))
    {
        drawExtended(dc, line);
    }
    else
    {
        m_solidLower = line.c;
        m_solidUpper = PointT(line.t.x, line.t.y + 5);
        dc->drawLine(line.c, m_solidUpper);
    }
    BitmapRefC* start = pointIcon(adget.getStartKind());
    BitmapRefC* end = pointIcon(adget.getEndKind());
    // Either both end icons are drawn or neither, so one missing kind leaves both ends bare.
    if (start != nullptr && end != nullptr)
    {
        const std::int32_t previous = dc->setColour(3);
        const SizeT s = start->getSize();
        dc->drawBitmap(PointT(line.c.x - s.width / 2, line.c.y - s.height / 2), start->get());
        const SizeT f = end->getSize();
        dc->drawBitmap(PointT(line.t.x - f.width / 2, line.t.y - f.height / 2), end->get());
        dc->setColour(previous);
        m_endIcons = 2;
    }
    drawArrowHead(dc, PointT(line.t.x, line.t.y + 5), PointT(line.c.x, line.t.y + 12), 0.0);
}

void RefLineGraphWdgC::drawPoint(DisplayContextC* dc, const LineT& line)
{
    // Equal ends would give a scale of 0 pixels. A set column also guarantees that line.a has a
    // value.
    if (isUnset(line.pointColumn) || line.c == line.t)
        return;
    const PointT p = getPosition();
    const SizeT prismSize = m_prism->getSize();
    const std::int32_t instrumentWidth = m_instrument->getSize().width;
    // The picture's height of the base line, for the line distance.
    const double pixels = std::fabs(double(line.c.y) - line.t.y);
    const std::int32_t left = holdAxis(p.x + line.pointColumn.x - prismSize.width / 2, prismSize.width,
                                       p.x + getExtent().width, p.x + instrumentWidth, p.x + instrumentWidth);
    // The prism's lower edge marks the line distance. With the lower end at row 133, 113 pixels
    // for 50 m and a prism 20 high, 25 m gives 133 - 56 - 20 = 57.
    const std::int32_t upper = holdAxis(line.c.y - planTrunc(line.a * pixels / line.e) - prismSize.height,
                                        prismSize.height, line.bottomLimit, p.y + 2, p.y + 2);
    dc->setColour(uiHasColourDisplay() ? 3 : 2);
    dc->drawBitmap(PointT(left, upper), m_prism->get());
    dc->setColour(0);
    m_pointAt = PointT(left, upper);
    const PointT anchor(left + prismSize.width / 2, upper + prismSize.height);
    const std::int32_t lineX = p.x + line.lineColumn;
    // The offset line runs level at the prism's lower edge and starts one pixel beside the base
    // line, on the point's side. A point on the line needs none.
    if (lineX != anchor.x)
        drawOffsetLine(dc, PointT(lineX > anchor.x ? lineX - 1 : lineX + 1, anchor.y), anchor);
}

void RefLineGraphWdgC::drawStation(DisplayContextC* dc, const LineT& line)
{
    if (isUnset(line.stationColumn) || line.c == line.t)
        return;
    const PointT p = getPosition();
    const SizeT size = m_instrument->getSize();
    const double pixels = std::fabs(double(line.c.y) - line.t.y);
    // Both axes report through this one flag, which then picks the icon on a colour display and
    // the colour on the other.
    bool outside = false;
    const std::int32_t left = holdAxis(p.x + line.stationColumn.x - size.width / 2, size.width, p.x + 130, p.x + 1,
                                       p.x + size.width, &outside);
    const std::int32_t upper = holdAxis(line.c.y - planTrunc(line.cl * pixels / line.e) - size.height, size.height,
                                        line.bottomLimit, p.y + 1, p.y + 2, &outside);
    BitmapRefC* icon = m_instrument;
    if (uiHasColourDisplay())
    {
        dc->setColour(3);
        if (outside)
            icon = m_instrumentOut;
    }
    else
    {
        dc->setColour(outside ? 1 : 2);
    }
    // Without an icon nothing is painted, but the place and the flag are still recorded.
    if (icon != nullptr)
        dc->drawBitmap(PointT(left, upper), icon->get());
    dc->setColour(0);
    m_stationAt = PointT(left, upper);
    m_stationOutside = outside;
}

void RefLineGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const RefLineGraphAdgC* adget = dynamic_cast<const RefLineGraphAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr || m_prism == nullptr || m_instrument == nullptr)
        return;
    dc->setColour(0);
    dc->setDrawMode(0);
    LineT line;
    line.a = planValue(adget->getPointLine());
    line.b = planValue(adget->getPointOffset());
    line.cl = planValue(adget->getStationLine());
    line.d = planValue(adget->getStationOffset());
    line.e = planValue(adget->getLineLength());
    line.drawable = line.e != INVALID_DOUBLE && line.e > 0.0;
    placeColumns(line);
    // The columns are recorded even when nothing is repainted, while the places on the screen stay
    // those of the last repaint.
    m_lineColumn = line.lineColumn;
    m_pointColumn = line.pointColumn;
    m_stationColumn = line.stationColumn;
    // Nothing moved: the picture stands.
    if (!takeChange(line))
        return;
    drawBackground(dc, true);
    // Without a usable length the fresh background is the whole picture.
    if (!line.drawable)
        return;
    const PointT p = getPosition();
    line.c = PointT(p.x + line.lineColumn, p.y + m_lower.y);
    line.t = PointT(p.x + line.lineColumn, p.y + m_upper.y);
    line.bottomLimit = p.y + getExtent().height - 2;
    drawBaseLine(dc, *adget, line);
    drawPoint(dc, line);
    drawStation(dc, line);
}
