/*
 * Draws the base line, its start, the station and the measured point as a small plan that fits
 * itself to the values. The constructor fixes the size by display kind; each draw then reads the
 * four values through the field's pointers, finds their extent together with the origin and
 * derives one scale for both axes. The resulting places are kept relative to the widget, and its
 * position is added only when drawing.
 */
#include "app/displays/ConstructionWdgC.h"

#include <cmath>

#include "app/displays/ConstructionAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "platform/CoreTypes.h"

namespace
{
// The rows and widths of these tables must agree with the sizes passed to drawSymbol: 7 by 7, 7 by
// 12 and 7 by 4.
const char* const CONSTRUCTION_POINT[] = {"..XXX..", ".X...X.", "X.X.X.X", "X..X..X", "X.X.X.X", ".X...X.", "..XXX.."};
const char* const CONSTRUCTION_INSTRUMENT[] = {".X.X.X.", ".XXXXX.", ".X.X.X.", ".X...X.", ".XXXXX.", "..XXX..",
                                               "..XXX..", ".X.X.X.", ".X.X.X.", "X..X..X", "X..X..X", "X..X..X"};
const char* const CONSTRUCTION_START[] = {"...X...", "..XXX..", ".XXXXX.", "XXXXXXX"};
// The larger width and height of the point and instrument symbols.
const std::int32_t CONSTRUCTION_MARGIN_W = 7;
const std::int32_t CONSTRUCTION_MARGIN_H = 12;

double constructionValue(const double* value)
{
    // Null and NaN both become INVALID_DOUBLE, because NaN compares unequal to everything and
    // would pass constructionPresent as a real value.
    return value != nullptr && !std::isnan(*value) ? *value : INVALID_DOUBLE;
}

bool constructionPresent(double line, double offset)
{
    return line != INVALID_DOUBLE && offset != INVALID_DOUBLE;
}
} // namespace

ConstructionWdgC::ConstructionWdgC()
    : GraphicWdgC(TYPE), m_background(nullptr), m_width(0), m_height(0), m_lineTop(0), m_lineBottom(0),
      m_pointAt(unsetPoint()), m_stationAt(unsetPoint()), m_originAt(unsetPoint()), m_scale(1.0)
{
    const bool colour = uiHasColourDisplay();
    m_width = colour ? 132 : 113;
    m_height = colour ? 141 : 120;
    // Integer division insets the line by a twentieth at both ends: height 141 gives 7 and 133,
    // height 120 gives 6 and 113.
    m_lineTop = m_height / 20;
    m_lineBottom = m_height - 1 - m_height / 20;
    m_background = useIcon(194, "Meas_Background", true);
    place();
}

ConstructionWdgC::~ConstructionWdgC() = default;

void ConstructionWdgC::place()
{
    if (uiHasColourDisplay())
    {
        setPositionXY(188, 75);
        return;
    }
    DisplayContextC* dc = currentDisplay();
    // Without a display the text height counts as 0, which puts the widget at y -2.
    setPositionXY(166, (dc != nullptr ? dc->getCharSize().height : 0) - 2);
}

bool ConstructionWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    // The view stands at its own place, not the layout's.
    place();
    return true;
}

void ConstructionWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const ConstructionAdgC* adget = dynamic_cast<const ConstructionAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr)
        return;
    const double pointLine = constructionValue(adget->getPointLine());
    const double pointOffset = constructionValue(adget->getPointOffset());
    const double stationLine = constructionValue(adget->getStationLine());
    const double stationOffset = constructionValue(adget->getStationOffset());
    const bool point = constructionPresent(pointLine, pointOffset);
    const bool station = constructionPresent(stationLine, stationOffset);

    // The origin of the base line always belongs to the extent.
    double minLine = 0.0;
    double maxLine = 0.0;
    double minOffset = 0.0;
    double maxOffset = 0.0;
    const auto extend = [&](double line, double offset) {
        minLine = std::fmin(minLine, line);
        maxLine = std::fmax(maxLine, line);
        minOffset = std::fmin(minOffset, offset);
        maxOffset = std::fmax(maxOffset, offset);
    };
    if (station)
        extend(stationLine, stationOffset);
    if (point)
        extend(pointLine, pointOffset);
    const double lineRange = std::fabs(maxLine - minLine);
    const double offsetRange = std::fabs(maxOffset - minOffset);
    const double uh = m_height - CONSTRUCTION_MARGIN_H - 2;
    const double uw = m_width - CONSTRUCTION_MARGIN_W - 2;
    double s = 1.0;
    if (lineRange != 0.0 && offsetRange != 0.0)
        s = std::fmin(uh / lineRange, uw / offsetRange);
    else if (lineRange != 0.0)
        s = uh / lineRange;
    else if (offsetRange != 0.0)
        s = uw / offsetRange;
    m_scale = s;

    const std::int32_t x0 = pixelRound(minOffset * s);
    const std::int32_t x1 = pixelRound(maxOffset * s);
    const std::int32_t y0 = pixelRound(minLine * s);
    const std::int32_t y1 = pixelRound(maxLine * s);
    std::int32_t cx = (m_width - (x1 - x0) - CONSTRUCTION_MARGIN_W) / 2;
    // The lower bounds 3 and 6 keep half a symbol inside the edge. In that example cx is 37, while
    // cy is (141 - 127 - 12) / 2 = 1 and is raised to 6.
    if (cx < CONSTRUCTION_MARGIN_W / 2)
        cx = CONSTRUCTION_MARGIN_W / 2;
    std::int32_t cy = (m_height - (y1 - y0) - CONSTRUCTION_MARGIN_H) / 2;
    if (cy < CONSTRUCTION_MARGIN_H / 2)
        cy = CONSTRUCTION_MARGIN_H / 2;
    const auto toPixel = [&](double line, double offset) {
        // Screen y grows downwards, so the line distance is subtracted from the bottom row: the
        // example's point lands at (88, 7) and the origin at (38, 134).
        return PointT(pixelRound(offset * s) - x0 + cx + 1, (m_height - 1) - (pixelRound(line * s) - y0) - cy);
    };
    m_pointAt = point ? toPixel(pointLine, pointOffset) : unsetPoint();
    m_stationAt = station ? toPixel(stationLine, stationOffset) : unsetPoint();
    m_originAt = PointT(cx - x0 + 1, y0 + m_height - 1 - cy);

    const PointT at = getPosition();
    dc->setColour(0);
    dc->setDrawMode(0);
    dc->restoreRegion(at, SizeT(m_width, m_height));
    if (m_background != nullptr)
        dc->drawBitmap(at, m_background->get());
    else
        dc->drawRect(at, SizeT(m_width, m_height));
    if (m_originAt.x > 0 && m_originAt.x < m_width)
    {
        dc->drawLine(PointT(at.x + m_originAt.x, at.y + m_lineBottom), PointT(at.x + m_originAt.x, at.y + m_lineTop));
        drawSymbol(dc, PointT(at.x + m_originAt.x - 3, at.y + m_originAt.y - 2), CONSTRUCTION_START, 7, 4);
    }
    if (point)
    {
        // The former colour is put back below so that the station symbol does not take the point's
        // colour.
        const std::int32_t previous = dc->setColour(2);
        drawSymbol(dc, PointT(at.x + m_pointAt.x - 3, at.y + m_pointAt.y - 3), CONSTRUCTION_POINT, 7, 7);
        dc->setColour(previous);
    }
    if (station)
        drawSymbol(dc, PointT(at.x + m_stationAt.x - 3, at.y + m_stationAt.y - 6), CONSTRUCTION_INSTRUMENT, 7, 12);
}
