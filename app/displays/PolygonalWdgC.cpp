/*
 * Draws the outline through a list of surveyed points, scaled to fit a picture whose size depends
 * on the display kind. A draw first compares the point count with the last one painted and returns
 * early when nothing asks for a repaint. Otherwise it paints the background, finds the bounds of
 * the leading valid points, derives one scale for both axes and draws the lines. Colours, colour
 * code and draw mode are put back at the end.
 */
#include "app/displays/PolygonalWdgC.h"

#include <cmath>

#include "app/displays/PolygonalAdgC.h"
#include "app/framework/CoordPointC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"

namespace
{
const std::uint16_t POLYGONAL_NO_COUNT = 255;
} // namespace

PolygonalWdgC::PolygonalWdgC()
    : GraphicWdgC(TYPE), m_background(nullptr), m_width(0), m_height(0), m_count(POLYGONAL_NO_COUNT), m_forced(true),
      m_repaints(0), m_lines(0)
{
    const bool colour = uiHasColourDisplay();
    m_width = colour ? 132 : 119;
    m_height = colour ? 137 : 116;
    m_background = useIcon(194, "Meas_Background", true);
    // The point icons are registered as the other plan views do, not drawn.
    useIcon(190, "PointFix");
    useIcon(191, "PointMeas");
}

PolygonalWdgC::~PolygonalWdgC() = default;

void PolygonalWdgC::clearContent(int)
{
    m_count = POLYGONAL_NO_COUNT;
    // A count of exactly 255 would otherwise look unchanged.
    m_forced = true;
}

void PolygonalWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const PolygonalAdgC* adget = dynamic_cast<const PolygonalAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr)
        return;
    const std::uint16_t n = adget->getCount();
    // Changed coordinates with an unchanged count do not pass this test; clearContent has to force
    // the repaint.
    if (n == m_count && !m_forced)
        return;
    m_count = n;
    m_forced = false;
    ++m_repaints;
    m_lines = 0;

    const PointT at = getPosition();
    const std::int32_t w = m_width;
    const std::int32_t h = m_height;
    dc->restoreRegion(at, SizeT(w, h));
    const std::int32_t savedColour = dc->setColour(0);
    if (m_background != nullptr)
        dc->drawBitmap(at, m_background->get());
    else
        dc->drawRect(at, SizeT(w, h));
    const DisplayColoursT savedColours = dc->getColours();
    const std::int32_t savedMode = dc->getDrawMode();

    const CoordPointC* points = adget->getPoints();
    // The first point seeds the bounds, so it must be valid, and a line needs at least two points.
    if (points != nullptr && n > 1 && points[0].isValid())
    {
        double minE = points[0].getEast();
        double maxE = minE;
        double minN = points[0].getNorth();
        double maxN = minN;
        std::uint16_t valid = 0;
        // Stops at the first invalid point; valid is then the length of the leading run, and later
        // points are ignored even if valid.
        for (; valid < n && points[valid].isValid(); ++valid)
        {
            minE = std::fmin(minE, points[valid].getEast());
            maxE = std::fmax(maxE, points[valid].getEast());
            minN = std::fmin(minN, points[valid].getNorth());
            maxN = std::fmax(maxN, points[valid].getNorth());
        }
        const double se = std::fabs(maxE - minE);
        const double sn = std::fabs(maxN - minN);
        double k = 0.0;
        // The smaller scale fits both axes with four pixels spare. In a picture of 132 by 137,
        // spans of 100 east and 50 north give 1.28 from the width and 2.66 from the height, so k
        // is 1.28. A zero span is left out to avoid dividing by it; if both are zero, k stays 0
        // and no line is drawn.
        if (se != 0.0 && sn != 0.0)
            k = std::fmin((h - 4) / sn, (w - 4) / se);
        else if (sn != 0.0)
            k = (h - 4) / sn;
        else if (se != 0.0)
            k = (w - 4) / se;
        if (k > 0.0 && std::isfinite(k))
        {
            // The pixels left over on each axis, halved below to centre the outline: in that
            // example 132 - 128 = 4 and 137 - 64 = 73.
            const std::int32_t mx = w - pixelTrunc(std::floor(se * k));
            const std::int32_t my = h - pixelTrunc(std::floor(sn * k));
            // North is subtracted from the height because pixel rows grow downward. In the example
            // the southern edge lands on row 137 - 0 - 36 + 2 = 103 and the northern one on row
            // 39.
            const auto toPixel = [&](const CoordPointC& p) {
                return PointT(pixelRound((p.getEast() - minE) * k) + mx / 2,
                              h - pixelRound((p.getNorth() - minN) * k) - my / 2 + 2);
            };
            const auto inside = [&](const PointT& p) { return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; };
            dc->setDrawMode(0);
            DisplayColoursT colours = savedColours;
            // Slot 0 is changed because colour code 0, set before the background, is still in
            // force for the lines.
            colours.c[0] = 0;
            dc->setColours(colours);
            for (std::uint16_t i = 0; i < valid; ++i)
            {
                const PointT a = toPixel(points[i]);
                // Wraps on n, not on valid, so the closing line back to the first point appears
                // only when the whole list is valid. Two valid points give two lines, there and
                // back, and both are counted.
                const std::uint16_t j = static_cast<std::uint16_t>((i + 1) % n);
                // A point after the first invalid one ends the outline.
                if (!inside(a) || !points[j].isValid())
                    continue;
                const PointT b = toPixel(points[j]);
                if (!inside(b))
                    continue;
                dc->drawLine(PointT(at.x + a.x, at.y + a.y), PointT(at.x + b.x, at.y + b.y));
                ++m_lines;
            }
        }
    }
    dc->setDrawMode(savedMode);
    dc->setColours(savedColours);
    dc->setColour(savedColour);
}
