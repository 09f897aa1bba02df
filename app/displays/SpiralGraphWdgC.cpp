#include "app/displays/SpiralGraphWdgC.h"

#include <algorithm>
#include <cmath>

#include "app/displays/SpiralGraphAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "platform/CoreTypes.h"

namespace
{
const double SPIRAL_TWO_PI = 6.28318530717958;
const double SPIRAL_HALF_PI = 1.5707963267948966;
// The quarter's start on the left of the centre, and how far the dashed
// runs reach beyond the element's ends (radians).
const double SPIRAL_LEFT = 3.142;
const double SPIRAL_DASH = 0.14;
const double SPIRAL_MIN_SOLID = 20.0;
const COLOUR_CODE SPIRAL_LINE_COLOUR = 133;
const COLOUR_CODE SPIRAL_OFFSET_COLOUR = 209;
} // namespace

SpiralGraphWdgC::SpiralGraphWdgC()
    : GraphicWdgC(TYPE), m_fixed(nullptr), m_measured(nullptr), m_background(nullptr), m_prism(nullptr),
      m_instrument(nullptr), m_area(), m_extent(), m_offsetScale(0.0), m_spiralKind(0), m_centre(unsetPoint()),
      m_startAt(unsetPoint()), m_endAt(unsetPoint()), m_arrowTip(unsetPoint()), m_foot(unsetPoint()),
      m_pointAt(unsetPoint()), m_stationAt(unsetPoint()), m_solidFirst(0.0), m_solidSecond(0.0),
      m_elementDrawn(false), m_endIcons(0)
{
    const bool colour = uiHasColourDisplay();
    m_fixed = useIcon(190, "PointFix");
    m_measured = useIcon(191, "PointMeas");
    m_background = useIcon(195, "Meas_Background_Small", true);
    m_prism = useIcon(179, "Stakeout_Prism");
    m_instrument = useIcon(196, "Meas_Instrument");
    m_area = colour ? RectT(0, 0, 122, 134) : RectT(0, 0, 108, 120);
    m_extent = colour ? SizeT(122, 141) : SizeT(109, 120);
    m_offsetScale = colour ? 158.0 : 142.0;
    place();
}

SpiralGraphWdgC::~SpiralGraphWdgC() = default;

void SpiralGraphWdgC::place()
{
    if (uiHasColourDisplay())
    {
        setPositionXY(198, 75);
        return;
    }
    DisplayContextC* dc = currentDisplay();
    setPositionXY(179, (dc != nullptr ? dc->getCharSize().height : 0) + 1);
}

bool SpiralGraphWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    place();
    return true;
}

void SpiralGraphWdgC::clearContent(int)
{
}

BitmapRefC* SpiralGraphWdgC::endIcon(const std::int32_t* kind) const
{
    if (kind == nullptr)
        return nullptr;
    return *kind == 1 ? m_fixed : *kind == 2 ? m_measured : nullptr;
}

void SpiralGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const SpiralGraphAdgC* adget = dynamic_cast<const SpiralGraphAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr || m_prism == nullptr || m_instrument == nullptr)
        return;
    m_centre = unsetPoint();
    m_startAt = unsetPoint();
    m_endAt = unsetPoint();
    m_arrowTip = unsetPoint();
    m_foot = unsetPoint();
    m_pointAt = unsetPoint();
    m_stationAt = unsetPoint();
    m_elementDrawn = false;
    m_endIcons = 0;
    m_spiralKind = adget->getSpiralKind();
    const bool colour = uiHasColourDisplay();
    const std::int32_t savedColour = dc->setColour(0);
    dc->setDrawMode(0);
    const PointT p = getPosition();
    const std::int32_t w = m_area.right - m_area.left;
    const std::int32_t h = m_area.bottom - m_area.top;
    const std::int32_t x = m_extent.width;
    const std::int32_t y = m_extent.height;
    const double r = RADIUS;
    const double g = m_offsetScale;

    // 1. The background.
    if (m_background != nullptr)
    {
        dc->drawBitmap(p, m_background->get());
    }
    else
    {
        dc->restoreRegion(p, SizeT(w, h + 1));
        dc->drawRect(p, SizeT(w, h + 1));
    }
    // 2. Everything along the element is scaled by its length: without a
    // usable one there is nothing to place. A negative length (no element
    // has one) would stretch the element beyond its quarter.
    const double e = planValue(adget->getElementLength());
    if (e == INVALID_DOUBLE || !(e > 0.0))
    {
        dc->setColour(savedColour);
        return;
    }
    const DisplayColoursT savedColours = dc->getColours();
    DisplayColoursT lineColours = savedColours;
    lineColours.c[0] = SPIRAL_LINE_COLOUR;
    dc->setColours(lineColours);
    dc->setDrawMode(1);

    // The quarter: turning left for kinds 2 and 4; any other kind turns
    // right around its own centre, so the picture stays inside its area.
    const bool left = m_spiralKind == 2 || m_spiralKind == 4;
    const PointT d = left ? PointT(p.x + 12, p.y + h + 1 - 10) : PointT(p.x + w - 11, p.y + h + 1 - 10);
    m_centre = d;
    const auto at = [&](double angle) {
        return PointT(d.x + planRoundAway(r * std::cos(angle)), d.y + planRoundAway(-r * std::sin(angle)));
    };
    // The angle at an arc length from the quarter's start.
    const auto angleAt = [&](double t) {
        if (t == 0.0 || std::isnan(t))
            return left ? 0.0 : SPIRAL_LEFT;
        if (left)
        {
            double v = t / r;
            if (v < 0.0)
                v += SPIRAL_TWO_PI;
            if (v > SPIRAL_LEFT)
                v = 0.0;
            return std::clamp(v, 0.0, SPIRAL_HALF_PI);
        }
        double v = SPIRAL_LEFT - t / r;
        if (v < 0.0)
            v += SPIRAL_TWO_PI;
        return std::clamp(v, SPIRAL_HALF_PI, SPIRAL_LEFT);
    };
    // The shorter arc through two points of the circle.
    const auto arcBetween = [&](const PointT& a, const PointT& b) {
        const double chord = std::hypot(double(b.x - a.x), double(b.y - a.y));
        return 2.0 * r * std::asin(std::min(1.0, chord / (2.0 * r + 1e-9)));
    };
    // A point beside its foot on the circle by an offset in pixels, positive
    // to the right of the direction of travel.
    const auto beside = [&](const PointT& foot, double offset) {
        const double nx = left ? foot.x - d.x : d.x - foot.x;
        const double ny = left ? foot.y - d.y : d.y - foot.y;
        return PointT(planTrunc(foot.x + offset / r * nx), planTrunc(foot.y + offset / r * ny));
    };

    // 3. The quarter's length on the screen and its ends.
    double length = arcBetween(PointT(d.x - static_cast<std::int32_t>(r), d.y), at(SPIRAL_HALF_PI));
    double startAngle = left ? 0.0 : SPIRAL_LEFT;
    PointT s = at(startAngle);
    PointT t = at(SPIRAL_HALF_PI);

    // 4. A point before the start or beyond the end shortens the element.
    const double a = planValue(adget->getPointLine());
    const double b = planValue(adget->getPointOffset());
    const bool aValid = a != INVALID_DOUBLE;
    const bool before = aValid && a < 0.0;
    const bool beyond = aValid && a > e;
    if (before || beyond)
    {
        const double v = beyond ? a - e : a;
        double outside = std::fabs(v) / (std::fabs(v) + e) * length;
        double solid = length - outside;
        if (solid < SPIRAL_MIN_SOLID)
        {
            outside -= SPIRAL_MIN_SOLID - solid;
            solid = SPIRAL_MIN_SOLID;
        }
        if (beyond)
        {
            t = at(angleAt(solid));
            length = solid;
        }
        else
        {
            startAngle = angleAt(outside);
            s = at(startAngle);
        }
    }

    // 5. The arrow 7 pixels before the end.
    const double tip = left ? (length - 7.0) / r : angleAt(length - 7.0);
    const double tail = left ? tip - 0.06 : tip + 0.06;
    m_arrowTip = at(tip);
    drawArrowHead(dc, m_arrowTip, at(tail), 0.0);

    // 6. The measured point beside its foot, held inside the picture.
    const SizeT prismSize = m_prism->getSize();
    const SizeT instrumentSize = m_instrument->getSize();
    const double element = arcBetween(s, t);
    PointT pointAt = unsetPoint();
    if (aValid && b != INVALID_DOUBLE)
    {
        const PointT foot = at(angleAt(element * a / e));
        const PointT place = beside(foot, b * g / e);
        std::int32_t l = place.x - prismSize.width / 2;
        std::int32_t u = place.y - prismSize.height;
        if (l + prismSize.width >= p.x + x - 2)
            l = p.x + x - prismSize.width - 2;
        else if (l < p.x + 1)
            l = p.x + 1;
        if (u + prismSize.height >= p.y + y - 2)
            u = p.y + y - prismSize.height - 2;
        else if (u < p.y + 1)
            u = p.y + 1;
        pointAt = PointT(l, u);
        m_foot = foot;
        DisplayColoursT offsetColours = dc->getColours();
        offsetColours.c[0] = SPIRAL_OFFSET_COLOUR;
        const DisplayColoursT previousColours = dc->setColours(offsetColours);
        const std::int32_t previousColour = dc->setColour(0);
        const std::int32_t previousMode = dc->setDrawMode(3);
        dc->drawLine(foot, PointT(l + prismSize.width / 2, u + prismSize.height));
        dc->setDrawMode(previousMode);
        dc->setColour(previousColour);
        dc->setColours(previousColours);
    }

    // 7. The dashed runs beyond the element's ends.
    dc->setDrawMode(3);
    const double lowDash = SPIRAL_HALF_PI - SPIRAL_DASH;
    const double highDash = SPIRAL_HALF_PI + SPIRAL_DASH;
    const double leftDash = SPIRAL_LEFT + SPIRAL_DASH;
    const double rightDash = SPIRAL_TWO_PI - SPIRAL_DASH;
    const auto dash = [&](double first, double second) { dc->drawArc(d.x, d.y, first, second, std::int32_t(r)); };
    if (!left)
    {
        if (beyond)
        {
            dash(lowDash, tail);
            dash(tip, leftDash);
        }
        else
        {
            dash(lowDash, SPIRAL_HALF_PI);
            dash(startAngle, leftDash);
        }
    }
    else
    {
        if (beyond)
        {
            dash(rightDash, startAngle);
            dash(length / r, highDash);
        }
        else
        {
            dash(SPIRAL_HALF_PI, highDash);
            dash(rightDash, startAngle);
        }
    }
    dc->setDrawMode(1);

    // 8. The element, solid up to the arrow.
    m_solidFirst = left ? startAngle : tip;
    m_solidSecond = left ? tip : startAngle;
    dc->drawArc(d.x, d.y, m_solidFirst, m_solidSecond, std::int32_t(r));
    m_elementDrawn = true;

    // 9. The end points, both placed by the start point's icon.
    dc->setColour(3);
    BitmapRefC* startIcon = endIcon(adget->getStartKind());
    if (startIcon != nullptr)
    {
        const SizeT size = startIcon->getSize();
        dc->drawBitmap(PointT(s.x - size.width / 2, s.y - size.height / 2 - 1), startIcon->get());
        ++m_endIcons;
        if (BitmapRefC* endIconRef = endIcon(adget->getEndKind()))
        {
            dc->drawBitmap(PointT(t.x - size.width / 2, t.y - size.height / 2 - 1), endIconRef->get());
            ++m_endIcons;
        }
    }
    m_startAt = s;
    m_endAt = t;

    // 10. The instrument beside its foot, held inside the picture.
    const std::int32_t iconCode = colour ? 3 : 2;
    const double c = planValue(adget->getStationLine());
    const double o = planValue(adget->getStationOffset());
    if (c != INVALID_DOUBLE && o != INVALID_DOUBLE)
    {
        const double a0 = std::acos(std::clamp((s.x - d.x) / r, -1.0, 1.0));
        const double along = angleAt(element * c / e);
        const double ai = left ? a0 + along : along - (SPIRAL_LEFT - a0);
        const PointT place = beside(at(ai), o * g / e);
        std::int32_t l = place.x - instrumentSize.width / 2;
        std::int32_t u = place.y - instrumentSize.height;
        if (u + instrumentSize.height >= p.y + y - 2)
            u = p.y + y - instrumentSize.height - 2;
        else if (u < p.y + 1)
            u = p.y + 1;
        if (l + instrumentSize.width >= p.x + x - 2)
            l = p.x + x - instrumentSize.width - 2;
        else if (l < p.x + 1)
            l = p.x + 2;
        m_stationAt = PointT(l, u);
        dc->setColour(iconCode);
        dc->drawBitmap(m_stationAt, m_instrument->get());
    }

    // 11. The measured point over everything.
    if (!isUnset(pointAt))
    {
        dc->setColour(iconCode);
        dc->drawBitmap(pointAt, m_prism->get());
        m_pointAt = pointAt;
    }
    dc->setDrawMode(0);
    dc->setColours(savedColours);
    dc->setColour(savedColour);
}
