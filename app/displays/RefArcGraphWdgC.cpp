#include "app/displays/RefArcGraphWdgC.h"

#include <algorithm>
#include <cmath>

#include "app/displays/RefArcGraphAdgC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"
#include "app/graphics/DisplayContextC.h"
#include "platform/CoreTypes.h"

namespace
{
const double REFARC_TWO_PI = 6.28318530717958;
const double REFARC_HALF_PI = 1.5707963267948966;
const double REFARC_GAP = 0.17453292519943;      // 10 degrees
const double REFARC_ARROW_TIP = 0.1221730476396; // 7 degrees
const COLOUR_CODE REFARC_LINE_COLOUR = 133;
const COLOUR_CODE REFARC_OFFSET_COLOUR = 209;

// A plan position relative to the centre; either part missing leaves it
// missing.
struct RefArcRelT
{
    double east = INVALID_DOUBLE;
    double north = INVALID_DOUBLE;
    bool valid = false;
};

RefArcRelT refArcRelative(const double* east, const double* north, double centreEast, double centreNorth)
{
    RefArcRelT rel;
    const double e = GraphicWdgC::planValue(east);
    const double n = GraphicWdgC::planValue(north);
    if (e == INVALID_DOUBLE || n == INVALID_DOUBLE)
        return rel;
    rel.east = e - centreEast;
    rel.north = n - centreNorth;
    rel.valid = GraphicWdgC::isPlanValid(rel.east) && GraphicWdgC::isPlanValid(rel.north);
    return rel;
}
} // namespace

RefArcGraphWdgC::RefArcGraphWdgC()
    : GraphicWdgC(TYPE), m_fixed(nullptr), m_measured(nullptr), m_background(nullptr), m_prism(nullptr),
      m_instrument(nullptr), m_centreIcon(nullptr), m_area(), m_extent(), m_radius(RADIUS), m_centre(unsetPoint()),
      m_arrowTip(unsetPoint()), m_arrowTail(unsetPoint()), m_arcFirst(0.0), m_arcSecond(0.0), m_arcDrawn(false),
      m_pointAt(unsetPoint()), m_stationAt(unsetPoint()), m_foot(unsetPoint()), m_startAt(unsetPoint()),
      m_endAt(unsetPoint())
{
    const bool colour = uiHasColourDisplay();
    m_fixed = useIcon(190, "PointFix");
    m_measured = useIcon(191, "PointMeas");
    m_background = useIcon(195, "Meas_Background_Small", true);
    m_prism = useIcon(179, "Stakeout_Prism");
    m_instrument = useIcon(196, "Meas_Instrument");
    m_centreIcon = useIcon(193, "PointCenter");
    m_area = colour ? RectT(0, 0, 122, 134) : RectT(0, 0, 108, 120);
    m_extent = colour ? SizeT(122, 141) : SizeT(109, 120);
    place();
}

RefArcGraphWdgC::~RefArcGraphWdgC() = default;

void RefArcGraphWdgC::place()
{
    if (uiHasColourDisplay())
    {
        setPositionXY(198, 75);
        return;
    }
    DisplayContextC* dc = currentDisplay();
    setPositionXY(179, (dc != nullptr ? dc->getCharSize().height : 0) - 4);
}

bool RefArcGraphWdgC::deserialize(UIiStreamC& in)
{
    if (!GraphicWdgC::deserialize(in))
        return false;
    place();
    return true;
}

void RefArcGraphWdgC::clearContent(int)
{
}

BitmapRefC* RefArcGraphWdgC::givenIcon(const std::int32_t* kind) const
{
    if (kind == nullptr)
        return nullptr;
    return *kind == 1 ? m_fixed : *kind == 2 ? m_measured : nullptr;
}

void RefArcGraphWdgC::drawCentred(DisplayContextC* dc, BitmapRefC* icon, const PointT& at) const
{
    if (icon == nullptr || isUnset(at))
        return;
    const SizeT size = icon->getSize();
    const PointT corner(at.x - size.width / 2, at.y - size.height / 2);
    // A given point far off the arc would land on the dialog's other fields.
    const PointT p = getPosition();
    const std::int32_t right = p.x + std::max(m_area.right - m_area.left, m_extent.width);
    const std::int32_t bottom = p.y + std::max(m_area.bottom - m_area.top + 1, m_extent.height);
    if (corner.x < p.x || corner.y < p.y || corner.x + size.width > right || corner.y + size.height > bottom)
        return;
    dc->drawBitmap(corner, icon->get());
}

void RefArcGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const RefArcGraphAdgC* adget = dynamic_cast<const RefArcGraphAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr || m_prism == nullptr || m_instrument == nullptr)
        return;
    m_centre = unsetPoint();
    m_arrowTip = unsetPoint();
    m_arrowTail = unsetPoint();
    m_arcDrawn = false;
    m_pointAt = unsetPoint();
    m_stationAt = unsetPoint();
    m_foot = unsetPoint();
    m_startAt = unsetPoint();
    m_endAt = unsetPoint();
    const std::int32_t savedColour = dc->getColour();
    const PointT p = getPosition();
    const std::int32_t w = m_area.right - m_area.left;
    const std::int32_t h = m_area.bottom - m_area.top;
    const std::int32_t x = m_extent.width;
    const std::int32_t y = m_extent.height;

    // 1. The background.
    dc->setColour(0);
    dc->setDrawMode(0);
    if (m_background != nullptr)
    {
        dc->drawBitmap(p, m_background->get());
    }
    else
    {
        dc->restoreRegion(p, SizeT(w, h + 1));
        dc->drawRect(p, SizeT(w, h + 1));
    }
    // The scale is the radius's: without a centre and a usable radius there
    // is nothing to place.
    const double centreEast = planValue(adget->getCentreEast());
    const double centreNorth = planValue(adget->getCentreNorth());
    const double radius = planValue(adget->getRadius());
    if (centreEast == INVALID_DOUBLE || centreNorth == INVALID_DOUBLE || radius == INVALID_DOUBLE || radius == 0.0)
    {
        dc->setColour(savedColour);
        return;
    }
    const bool full = adget->isFullCircle();
    const bool clockwise = adget->isClockwise();
    const double r = m_radius;

    // 2. Points relative to the centre.
    const RefArcRelT start = refArcRelative(adget->getStartEast(), adget->getStartNorth(), centreEast, centreNorth);
    RefArcRelT end = refArcRelative(adget->getEndEast(), adget->getEndNorth(), centreEast, centreNorth);
    const RefArcRelT further =
        refArcRelative(adget->getFurtherEast(), adget->getFurtherNorth(), centreEast, centreNorth);
    const RefArcRelT station =
        refArcRelative(adget->getStationEast(), adget->getStationNorth(), centreEast, centreNorth);
    const RefArcRelT point = refArcRelative(adget->getPointEast(), adget->getPointNorth(), centreEast, centreNorth);

    // 3. Start and end bearing; a missing arc length counts as none.
    double q = 0.0;
    double o = 0.0;
    double theta = 0.0;
    const double arcLength = planValue(adget->getArcLength());
    if (full)
    {
        o = REFARC_TWO_PI;
        end = start;
    }
    else
    {
        if (start.valid)
        {
            q = std::atan2(start.east, start.north);
            if (q < 0.0)
                q += REFARC_TWO_PI;
        }
        if (arcLength != INVALID_DOUBLE && arcLength != 0.0)
            theta = arcLength / radius;
        if (theta < 0.0)
            theta += REFARC_TWO_PI;
        o = clockwise ? q + theta : q - theta;
        if (o < 0.0)
            o += REFARC_TWO_PI;
        else if (o > REFARC_TWO_PI)
            o -= REFARC_TWO_PI;
    }

    // 4. Pixels per metre: the radius is always 38 pixels long.
    const double s = r / radius;
    const SizeT prismSize = m_prism->getSize();
    const SizeT instrumentSize = m_instrument->getSize();
    const PointT n(planTrunc(w * 0.5 + p.x), planTrunc((h + 1) * 0.5 + prismSize.height * 0.5 + p.y));
    m_centre = n;

    // 5. The centre point.
    dc->setColour(3);
    if (adget->isCentreShown())
        drawCentred(dc, m_centreIcon, n);

    // 6. The gap before the end.
    const double delta = (o - q > REFARC_GAP || full) ? REFARC_GAP : 0.0;

    // 7. The given points on the screen.
    const auto onScreen = [&](const RefArcRelT& rel) {
        if (!rel.valid)
            return unsetPoint();
        return PointT(n.x + planTrunc(s * rel.east + 0.5), n.y + planTrunc(-(s * rel.north + 0.5)));
    };
    const PointT endAt = onScreen(end);
    const PointT startAt = full ? endAt : onScreen(start);
    const auto onCircle = [&](double bearing) {
        return PointT(n.x + planRoundAway(r * std::sin(bearing)), n.y + planRoundAway(-r * std::cos(bearing)));
    };
    // The bearing of the end point seen from the centre on the screen.
    double beta = 0.0;
    if (!isUnset(endAt))
        beta = std::atan2(double(endAt.x - n.x), double(n.y - endAt.y));

    // 8. The direction arrow.
    if (theta * r > 10.0 || full)
    {
        double tail = 0.0;
        double tip = 0.0;
        if (full)
        {
            tail = beta - delta - 10.0 / r;
            tip = beta - REFARC_ARROW_TIP;
            if (tail < 0.0)
                tail += REFARC_TWO_PI;
            if (tip < 0.0)
                tip += REFARC_TWO_PI;
        }
        else if (clockwise)
        {
            tail = o - 10.0 / r;
            if (tail < 0.0)
                tail += REFARC_TWO_PI;
            tip = o - REFARC_ARROW_TIP;
        }
        else
        {
            tail = o + 10.0 / r;
            tip = o + REFARC_ARROW_TIP;
        }
        const DisplayColoursT savedColours = dc->getColours();
        DisplayColoursT colours = savedColours;
        colours.c[0] = REFARC_LINE_COLOUR;
        dc->setColours(colours);
        dc->setColour(0);
        const std::int32_t savedMode = dc->setDrawMode(1);
        m_arrowTip = onCircle(tip);
        m_arrowTail = onCircle(tail);
        drawArrowHead(dc, m_arrowTip, m_arrowTail, 0.0);
        dc->setDrawMode(savedMode);
        dc->setColours(savedColours);
        dc->setColour(3);
    }

    // 9. The measured point stands on its place, held inside the picture.
    PointT pointAt = unsetPoint();
    PointT foot = unsetPoint();
    if (point.valid)
    {
        std::int32_t left = n.x + planTrunc(s * point.east + 0.1 - prismSize.width * 0.5);
        std::int32_t upper = n.y + planTrunc(-(s * point.north + 0.1 + prismSize.height));
        if (left + prismSize.width >= p.x + x - 2)
            left = p.x + x - prismSize.width - 2;
        else if (left < p.x + 2)
            left = p.x + 2;
        if (upper + prismSize.height >= p.y + y - 2)
            upper = p.y + y - prismSize.height - 2;
        else if (upper < p.y + 2)
            upper = p.y + 2;
        pointAt = PointT(left, upper);
        const double footLength = planValue(adget->getFootLength());
        if (footLength != INVALID_DOUBLE)
        {
            const double base = full ? beta : q;
            double phi = footLength != 0.0 ? footLength / radius : 0.0;
            if (phi < 0.0)
                phi += REFARC_TWO_PI;
            double bearing = clockwise ? base + phi : base - phi;
            if (!clockwise && bearing < 0.0)
                bearing += REFARC_TWO_PI;
            foot = onCircle(bearing);
        }
    }

    // 10. The instrument, centred on its place, held inside the picture.
    PointT stationAt = unsetPoint();
    if (station.valid)
    {
        std::int32_t left = n.x + planTrunc(s * station.east - instrumentSize.width * 0.5);
        std::int32_t upper = n.y + planTrunc(-(s * station.north) - instrumentSize.height * 0.5);
        if (upper + instrumentSize.height >= p.y + y - 2)
            upper = p.y + y - instrumentSize.height - 2;
        else if (upper < p.y + 1)
            upper = p.y + 1;
        if (left + instrumentSize.width >= p.x + x - 2)
            left = p.x + x - instrumentSize.width - 2;
        else if (left < p.x + 1)
            left = p.x + 2;
        stationAt = PointT(left, upper);
    }

    // 11. The offset line from the foot to the measured point.
    if (!isUnset(pointAt) && !isUnset(foot))
    {
        const DisplayColoursT savedColours = dc->getColours();
        DisplayColoursT colours = savedColours;
        colours.c[0] = REFARC_OFFSET_COLOUR;
        dc->setColours(colours);
        const std::int32_t previous = dc->setColour(0);
        const std::int32_t savedMode = dc->setDrawMode(3);
        dc->drawLine(foot, PointT(pointAt.x + prismSize.width / 2 - 1, pointAt.y + prismSize.height));
        dc->setDrawMode(savedMode);
        dc->setColour(previous);
        dc->setColours(savedColours);
    }

    // 12. The dotted circle and the solid arc.
    {
        const DisplayColoursT savedColours = dc->getColours();
        DisplayColoursT colours = savedColours;
        colours.c[0] = REFARC_LINE_COLOUR;
        dc->setColours(colours);
        const std::int32_t previous = dc->setColour(0);
        dc->setDrawMode(2);
        const std::int32_t pixels = static_cast<std::int32_t>(r);
        dc->drawCircle(n, pixels, false);
        dc->setDrawMode(1);
        if (full)
        {
            const double thetaS =
                isUnset(endAt) ? 0.0 : std::atan2(double(n.x - endAt.x), double(n.y - endAt.y));
            m_arcFirst = REFARC_HALF_PI + thetaS + delta;
            m_arcSecond = REFARC_HALF_PI + thetaS;
        }
        else if (clockwise)
        {
            m_arcFirst = REFARC_HALF_PI - o + delta;
            m_arcSecond = REFARC_HALF_PI - q;
        }
        else
        {
            m_arcFirst = REFARC_HALF_PI - q + delta;
            m_arcSecond = REFARC_HALF_PI - o;
        }
        dc->drawArc(n.x, n.y, m_arcFirst, m_arcSecond, pixels);
        m_arcDrawn = true;
        dc->setColours(savedColours);
        dc->setColour(previous);
    }

    // 13. The given points.
    drawCentred(dc, givenIcon(adget->getStartKind()), startAt);
    drawCentred(dc, givenIcon(adget->getEndKind()), endAt);
    drawCentred(dc, givenIcon(adget->getFurtherKind()), onScreen(further));
    m_startAt = startAt;
    m_endAt = endAt;

    // 14. The instrument, then the measured point over it.
    if (!isUnset(stationAt))
        dc->drawBitmap(stationAt, m_instrument->get());
    if (!isUnset(pointAt))
        dc->drawBitmap(pointAt, m_prism->get());
    m_pointAt = pointAt;
    m_stationAt = stationAt;
    m_foot = foot;
    dc->setDrawMode(0);
    dc->setColour(savedColour);
}
