/*
 * Draws a spiral element as a quarter circle on which line distances become arc lengths and
 * offsets become shifts along the radius. Each draw carries one QuarterT through its steps: shape
 * sets the ends, drawDirection the arrow, and the arc between the ends then gives the scale for
 * placing the point and the instrument. Later steps read what earlier ones wrote and paint over
 * them, so the order matters. Angles are radians counter-clockwise from east: a right turn runs
 * from 3.142 down to a quarter turn, a left turn from 0 up to it.
 */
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
} // namespace

// The working state of one draw, filled in stages: draw sets e, shape the turn, centre, ends and
// length, drawDirection the tip and tail, and draw the element last. A step that runs too early
// would read the defaults below.
struct SpiralGraphWdgC::QuarterT
{
    PointT at(double angle) const
    {
        // The sine is negated because y grows downwards on the screen: a quarter turn gives the
        // point 78 pixels above the centre.
        return PointT(d.x + planRoundAway(r * std::cos(angle)), d.y + planRoundAway(-r * std::sin(angle)));
    }
    // The angle at an arc length from the quarter's start.
    double angleAt(double length) const
    {
        if (length == 0.0 || std::isnan(length))
            return left ? 0.0 : SPIRAL_LEFT;
        if (left)
        {
            // An arc of 39 pixels gives 39 / 78 = 0.5. A short negative arc wraps to just under a
            // full turn, exceeds 3.142 and so falls back to the start: -39 pixels gives -0.5, then
            // 5.78, then 0.
            double v = length / r;
            if (v < 0.0)
                v += SPIRAL_TWO_PI;
            if (v > SPIRAL_LEFT)
                v = 0.0;
            return std::clamp(v, 0.0, SPIRAL_HALF_PI);
        }
        // A right turn counts down from the left: 39 pixels gives 3.142 - 0.5 = 2.642. An arc of
        // 150 pixels would give 1.219 and is held at the quarter's end, 1.571.
        double v = SPIRAL_LEFT - length / r;
        if (v < 0.0)
            v += SPIRAL_TWO_PI;
        return std::clamp(v, SPIRAL_HALF_PI, SPIRAL_LEFT);
    }
    // The shorter arc through two points of the circle.
    double arcBetween(const PointT& from, const PointT& to) const
    {
        // Chord to arc by 2r asin(chord / 2r). The quarter's ends are about 110.3 pixels apart,
        // which gives about 122.5 pixels of arc. The minimum with 1.0 keeps asin defined when
        // rounded pixels lie slightly more than a diameter apart.
        const double chord = std::hypot(double(to.x - from.x), double(to.y - from.y));
        return 2.0 * r * std::asin(std::min(1.0, chord / (2.0 * r + 1e-9)));
    }
    // A point beside its foot on the circle by an offset in pixels, positive
    // to the right of the direction of travel.
    PointT beside(const PointT& foot, double offset) const
    {
        // The vector between foot and centre is about r long, so offset / r scales it to the
        // offset in pixels. The right-hand side is away from the centre on a left turn and towards
        // it on a right turn, hence the swapped signs.
        const double nx = left ? foot.x - d.x : d.x - foot.x;
        const double ny = left ? foot.y - d.y : d.y - foot.y;
        return PointT(planTrunc(foot.x + offset / r * nx), planTrunc(foot.y + offset / r * ny));
    }

    // The element's length (metres), the quarter's radius (pixels), its
    // turn (left for kinds 2 and 4) and centre.
    double e = INVALID_DOUBLE;
    double r = RADIUS;
    bool left = false;
    PointT d;
    // The measured point's line distance, beyond the end or before the
    // start.
    double a = INVALID_DOUBLE;
    bool beyond = false;
    // The solid element's length on the screen, its start angle, its ends
    // and its length between them; the arrow's tip and tail angles.
    double length = 0.0;
    double startAngle = 0.0;
    PointT s;
    PointT t;
    double element = 0.0;
    double tip = 0.0;
    double tail = 0.0;
};

SpiralGraphWdgC::SpiralGraphWdgC()
    : CircleGraphWdgC(TYPE, 1), m_offsetScale(uiHasColourDisplay() ? 158.0 : 142.0), m_spiralKind(0),
      m_solidFirst(0.0), m_solidSecond(0.0), m_elementDrawn(false), m_endIcons(0)
{
}

SpiralGraphWdgC::~SpiralGraphWdgC() = default;

void SpiralGraphWdgC::forgetPlaces()
{
    // The solid angles keep their old values; wasElementDrawn tells whether they belong to the
    // latest draw.
    CircleGraphWdgC::forgetPlaces();
    m_elementDrawn = false;
    m_endIcons = 0;
}

void SpiralGraphWdgC::shape(const SpiralGraphAdgC& adget, QuarterT& quarter)
{
    // Any kind but 2 and 4 turns right around its own centre, so the
    // picture stays inside its area.
    const PointT p = getPosition();
    const RectT& area = getArea();
    const std::int32_t w = area.right - area.left;
    const std::int32_t h = area.bottom - area.top;
    quarter.left = m_spiralKind == 2 || m_spiralKind == 4;
    quarter.d = quarter.left ? PointT(p.x + 12, p.y + h + 1 - 10) : PointT(p.x + w - 11, p.y + h + 1 - 10);
    m_centre = quarter.d;
    // The full quarter's arc, about 122.5 pixels. It is taken between rounded pixels, as the
    // element's length is later, so both carry the same kind of rounding.
    quarter.length =
        quarter.arcBetween(PointT(quarter.d.x - static_cast<std::int32_t>(quarter.r), quarter.d.y),
                           quarter.at(SPIRAL_HALF_PI));
    quarter.startAngle = quarter.left ? 0.0 : SPIRAL_LEFT;
    quarter.s = quarter.at(quarter.startAngle);
    quarter.t = quarter.at(SPIRAL_HALF_PI);

    const double a = planValue(adget.getPointLine());
    const double e = quarter.e;
    quarter.a = a;
    const bool before = a != INVALID_DOUBLE && a < 0.0;
    quarter.beyond = a != INVALID_DOUBLE && a > e;
    // A point within the element, or one without a line distance, leaves the element the whole
    // quarter.
    if (!before && !quarter.beyond)
        return;
    // The quarter is shared out in proportion to the metres outside and inside the element. With e
    // = 30 and a = 40, 10 of 40 metres lie outside: 30.6 of the 122.5 pixels are dashed and 91.9
    // stay solid.
    const double v = quarter.beyond ? a - e : a;
    double outside = std::fabs(v) / (std::fabs(v) + e) * quarter.length;
    double solid = quarter.length - outside;
    // A far point would squeeze the element away, so 20 pixels stay solid and the outside part
    // gives up the difference. With e = 10 and a = 100 the solid part would be 12.3 pixels; it
    // becomes 20 and the outside part drops from 110.3 to 102.5.
    if (solid < SPIRAL_MIN_SOLID)
    {
        outside -= SPIRAL_MIN_SOLID - solid;
        solid = SPIRAL_MIN_SOLID;
    }
    if (quarter.beyond)
    {
        quarter.t = quarter.at(quarter.angleAt(solid));
        quarter.length = solid;
    }
    else
    {
        // Only the start moves here. The length still counts from the quarter's start to the
        // unchanged end, which is what drawDirection needs to find the tip.
        quarter.startAngle = quarter.angleAt(outside);
        quarter.s = quarter.at(quarter.startAngle);
    }
}

void SpiralGraphWdgC::drawDirection(DisplayContextC* dc, QuarterT& quarter)
{
    const double r = quarter.r;
    // The length is at least 20 pixels, so the tip stays past the quarter's start. The tail lies
    // 0.06 radians, nearly 5 pixels, back towards the start, which is a smaller angle on a left
    // turn and a larger one on a right turn.
    quarter.tip = quarter.left ? (quarter.length - 7.0) / r : quarter.angleAt(quarter.length - 7.0);
    quarter.tail = quarter.left ? quarter.tip - 0.06 : quarter.tip + 0.06;
    m_arrowTip = quarter.at(quarter.tip);
    drawArrowHead(dc, m_arrowTip, quarter.at(quarter.tail), 0.0);
}

PointT SpiralGraphWdgC::placePoint(DisplayContextC* dc, const SpiralGraphAdgC& adget, const QuarterT& quarter)
{
    const double b = planValue(adget.getPointOffset());
    if (quarter.a == INVALID_DOUBLE || b == INVALID_DOUBLE)
        return unsetPoint();
    const SizeT size = m_prism->getSize();
    // The element's pixels per metre also place a point outside it. With e = 30, a = 40 and 91.9
    // solid pixels the foot is at 122.5, the quarter's end; with a = -10 the arc is negative and
    // angleAt holds the foot at the quarter's start.
    const PointT foot = quarter.at(quarter.angleAt(quarter.element * quarter.a / quarter.e));
    const PointT place = quarter.beside(foot, b * m_offsetScale / quarter.e);
    const PointT corner = holdPoint(PointT(place.x - size.width / 2, place.y - size.height), 1);
    m_foot = foot;
    // The line ends at the bottom centre of the symbol after it was held, so the two still meet
    // when the point's true place is outside the picture. The symbol itself is left to draw, which
    // paints it last.
    drawOffsetLine(dc, foot, PointT(corner.x + size.width / 2, corner.y + size.height));
    return corner;
}

void SpiralGraphWdgC::drawDashes(DisplayContextC* dc, const QuarterT& quarter)
{
    dc->setDrawMode(3);
    const double lowDash = SPIRAL_HALF_PI - SPIRAL_DASH;
    const double highDash = SPIRAL_HALF_PI + SPIRAL_DASH;
    const double leftDash = SPIRAL_LEFT + SPIRAL_DASH;
    const double rightDash = SPIRAL_TWO_PI - SPIRAL_DASH;
    // Arcs run counter-clockwise from first to second, so each pair below is ordered by angle and
    // not by direction of travel. A left turn's run before the start begins at a full turn less
    // 0.14 and passes east.
    const auto dash = [&](double first, double second) {
        dc->drawArc(quarter.d.x, quarter.d.y, first, second, std::int32_t(quarter.r));
    };
    if (!quarter.left)
    {
        if (quarter.beyond)
        {
            dash(lowDash, quarter.tail);
            // This run also lies under the element; the solid arc drawn afterwards covers it
            // between the tip and the start.
            dash(quarter.tip, leftDash);
        }
        else
        {
            dash(lowDash, SPIRAL_HALF_PI);
            dash(quarter.startAngle, leftDash);
        }
    }
    else
    {
        if (quarter.beyond)
        {
            dash(rightDash, quarter.startAngle);
            dash(quarter.length / quarter.r, highDash);
        }
        else
        {
            dash(SPIRAL_HALF_PI, highDash);
            dash(rightDash, quarter.startAngle);
        }
    }
    // Back to the mode draw chose, because the solid element is drawn next.
    dc->setDrawMode(1);
}

void SpiralGraphWdgC::drawEnds(DisplayContextC* dc, const SpiralGraphAdgC& adget, const QuarterT& quarter)
{
    dc->setColour(3);
    BitmapRefC* startIcon = pointIcon(adget.getStartKind());
    // Without a start icon the end icon is not drawn either, as its place is worked out from the
    // start icon's size. The two places are recorded in any case.
    if (startIcon != nullptr)
    {
        const SizeT size = startIcon->getSize();
        dc->drawBitmap(PointT(quarter.s.x - size.width / 2, quarter.s.y - size.height / 2 - 1), startIcon->get());
        ++m_endIcons;
        if (BitmapRefC* endIcon = pointIcon(adget.getEndKind()))
        {
            dc->drawBitmap(PointT(quarter.t.x - size.width / 2, quarter.t.y - size.height / 2 - 1), endIcon->get());
            ++m_endIcons;
        }
    }
    m_startAt = quarter.s;
    m_endAt = quarter.t;
}

void SpiralGraphWdgC::drawStation(DisplayContextC* dc, const SpiralGraphAdgC& adget, const QuarterT& quarter,
                                  std::int32_t iconCode)
{
    const double c = planValue(adget.getStationLine());
    const double o = planValue(adget.getStationOffset());
    if (c == INVALID_DOUBLE || o == INVALID_DOUBLE)
        return;
    const double r = quarter.r;
    // The element's start angle, recovered from its pixel. The start lies on the upper half of the
    // circle, where acos is unambiguous; the clamp keeps rounding from leaving its domain.
    const double a0 = std::acos(std::clamp((quarter.s.x - quarter.d.x) / r, -1.0, 1.0));
    const double along = quarter.angleAt(quarter.element * c / quarter.e);
    // angleAt counts from the quarter's start, so the result is shifted by as much as the
    // element's start was moved. On a right turn starting at 2.749, an instrument halfway along
    // 91.9 pixels gets 2.553 - 0.393 = 2.160, midway to the quarter's end.
    const double ai = quarter.left ? a0 + along : along - (SPIRAL_LEFT - a0);
    const PointT place = quarter.beside(quarter.at(ai), o * m_offsetScale / quarter.e);
    const SizeT size = m_instrument->getSize();
    m_stationAt = holdInstrument(PointT(place.x - size.width / 2, place.y - size.height));
    dc->setColour(iconCode);
    dc->drawBitmap(m_stationAt, m_instrument->get());
}

void SpiralGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const SpiralGraphAdgC* adget = dynamic_cast<const SpiralGraphAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr || m_prism == nullptr || m_instrument == nullptr)
        return;
    // Cleared only after the checks above, so a draw that stops there keeps the places of the
    // previous one.
    forgetPlaces();
    m_spiralKind = adget->getSpiralKind();
    const std::int32_t savedColour = dc->setColour(0);
    dc->setDrawMode(0);
    drawBackground(dc, false);
    // Everything along the element is scaled by its length: without a
    // usable one there is nothing to place. A negative length (no element
    // has one) would stretch the element beyond its quarter.
    QuarterT quarter;
    quarter.e = planValue(adget->getElementLength());
    // The negated comparison also rejects NaN. The background is already painted and the places
    // are cleared, so the picture stays empty.
    if (quarter.e == INVALID_DOUBLE || !(quarter.e > 0.0))
    {
        dc->setColour(savedColour);
        return;
    }
    {
        // The pen lives only within this block and is gone before the colour is restored.
        const PenC pen(dc, LINE_COLOUR);
        dc->setDrawMode(1);
        shape(*adget, quarter);
        drawDirection(dc, quarter);
        quarter.element = quarter.arcBetween(quarter.s, quarter.t);
        const PointT pointAt = placePoint(dc, *adget, quarter);
        drawDashes(dc, quarter);

        // The element, solid up to the arrow.
        m_solidFirst = quarter.left ? quarter.startAngle : quarter.tip;
        m_solidSecond = quarter.left ? quarter.tip : quarter.startAngle;
        dc->drawArc(quarter.d.x, quarter.d.y, m_solidFirst, m_solidSecond, std::int32_t(quarter.r));
        m_elementDrawn = true;

        drawEnds(dc, *adget, quarter);
        const std::int32_t iconCode = uiHasColourDisplay() ? 3 : 2;
        drawStation(dc, *adget, quarter, iconCode);
        // The measured point over everything.
        if (!isUnset(pointAt))
        {
            dc->setColour(iconCode);
            dc->drawBitmap(pointAt, m_prism->get());
            m_pointAt = pointAt;
        }
        dc->setDrawMode(0);
    }
    dc->setColour(savedColour);
}
