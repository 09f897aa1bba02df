/*
 * Paints an arc, its given points, the instrument and the measured point as a small plan with
 * north up. A draw turns the field's values into positions relative to the centre, bearings and a
 * scale, gathers them in one ArcT and hands that to the drawing steps, which only read it.
 * Bearings run clockwise from north in radians and become counter-clockwise angles from east just
 * for the solid arc. Later steps paint over earlier ones, so their order in draw matters.
 */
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
// The opening between the solid arc and its end point, about 6.6 pixels on a circle of 38 (38 *
// 0.1745).
const double REFARC_GAP = 0.17453292519943;      // 10 degrees
const double REFARC_ARROW_TIP = 0.1221730476396; // 7 degrees
} // namespace

// measure must fill this in order: the centre before relative is called, the radius before
// setBearings divides by it, and n and s before onScreen.
struct RefArcGraphWdgC::ArcT
{
    // A plan position relative to the centre; either part missing leaves it
    // missing.
    struct RelT
    {
        double east = INVALID_DOUBLE;
        double north = INVALID_DOUBLE;
        bool valid = false;
    };

    // With the centre at east 1000 and north 500, a point at 1010, 480 becomes east 10, north -20.
    RelT relative(const double* east, const double* north) const
    {
        RelT rel;
        const double e = planValue(east);
        const double n = planValue(north);
        if (e == INVALID_DOUBLE || n == INVALID_DOUBLE)
            return rel;
        rel.east = e - centreEast;
        rel.north = n - centreNorth;
        rel.valid = isPlanValid(rel.east) && isPlanValid(rel.north);
        return rel;
    }
    // Start and end bearing; a missing arc length counts as none.
    void setBearings(double arcLength)
    {
        if (full)
        {
            // On a full circle q and theta stay 0 and the start point also serves as the end. The
            // arrow, the foot and the solid arc are then placed from the end point's direction on
            // the screen.
            o = REFARC_TWO_PI;
            end = start;
            return;
        }
        if (start.valid)
        {
            // East is the first argument, so the bearing counts clockwise from north: east 10,
            // north 0 gives a quarter turn. Without a start point q stays 0, which is north.
            q = std::atan2(start.east, start.north);
            if (q < 0.0)
                q += REFARC_TWO_PI;
        }
        // Arc length over radius is the angle in radians: 30 m on a radius of 20 m gives 1.5.
        if (arcLength != INVALID_DOUBLE && arcLength != 0.0)
            theta = arcLength / radius;
        if (theta < 0.0)
            theta += REFARC_TWO_PI;
        // A start at 1.57 and an angle of 2.0 end at 3.57 clockwise. Counter-clockwise they give
        // -0.43, which a full turn brings to 5.85.
        o = clockwise ? q + theta : q - theta;
        if (o < 0.0)
            o += REFARC_TWO_PI;
        else if (o > REFARC_TWO_PI)
            o -= REFARC_TWO_PI;
    }
    PointT onScreen(const RelT& rel) const
    {
        if (!rel.valid)
            return unsetPoint();
        // Screen rows grow downwards, so north is negated. At 2 pixels per metre a point 10 m east
        // and 5 m north lands 20 pixels right of the centre and 10 above it.
        return PointT(n.x + planTrunc(s * rel.east + 0.5), n.y + planTrunc(-(s * rel.north + 0.5)));
    }
    PointT onCircle(double bearing) const
    {
        // Sine and cosine repeat after a full turn, so a bearing outside 0 to two pi still lands
        // on the right place.
        return PointT(n.x + planRoundAway(r * std::sin(bearing)), n.y + planRoundAway(-r * std::cos(bearing)));
    }

    double centreEast = INVALID_DOUBLE;
    double centreNorth = INVALID_DOUBLE;
    double radius = INVALID_DOUBLE;
    bool full = false;
    bool clockwise = false;
    RelT start;
    RelT end;
    RelT further;
    RelT station;
    RelT point;
    // The start and end bearing and the arc's angle (radians, clockwise
    // from north).
    double q = 0.0;
    double o = 0.0;
    double theta = 0.0;
    // The radius in pixels, pixels per metre, the gap before the end.
    double r = 0.0;
    double s = 0.0;
    double delta = 0.0;
    // The centre, the end and start points on the screen, and the bearing
    // of the end point seen from the centre on the screen.
    PointT n;
    PointT endAt;
    PointT startAt;
    double beta = 0.0;
};

RefArcGraphWdgC::RefArcGraphWdgC()
    : CircleGraphWdgC(TYPE, -4), m_centreIcon(nullptr), m_radius(RADIUS), m_arrowTail(unsetPoint()), m_arcFirst(0.0),
      m_arcSecond(0.0), m_arcDrawn(false)
{
    m_centreIcon = useIcon(193, "PointCenter");
}

RefArcGraphWdgC::~RefArcGraphWdgC() = default;

void RefArcGraphWdgC::drawCentred(DisplayContextC* dc, BitmapRefC* icon, const PointT& at) const
{
    if (icon == nullptr || isUnset(at))
        return;
    const SizeT size = icon->getSize();
    // Half the size is cut to whole pixels: an icon 11 wide centred on column 100 starts at 95.
    const PointT corner(at.x - size.width / 2, at.y - size.height / 2);
    // A given point far off the arc would land on the dialog's other fields.
    const PointT p = getPosition();
    const RectT& area = getArea();
    const std::int32_t right = p.x + std::max(area.right - area.left, getExtent().width);
    const std::int32_t bottom = p.y + std::max(area.bottom - area.top + 1, getExtent().height);
    // An icon that would cross the picture's edge is left out whole, not clipped.
    if (corner.x < p.x || corner.y < p.y || corner.x + size.width > right || corner.y + size.height > bottom)
        return;
    dc->drawBitmap(corner, icon->get());
}

void RefArcGraphWdgC::forgetPlaces()
{
    CircleGraphWdgC::forgetPlaces();
    m_arrowTail = unsetPoint();
    // The two arc angles keep their old values, so they count only while this flag is set.
    m_arcDrawn = false;
}

bool RefArcGraphWdgC::measure(const RefArcGraphAdgC& adget, ArcT& arc) const
{
    arc.centreEast = planValue(adget.getCentreEast());
    arc.centreNorth = planValue(adget.getCentreNorth());
    arc.radius = planValue(adget.getRadius());
    // The scale divides by the radius, so a zero radius gives no figure.
    if (arc.centreEast == INVALID_DOUBLE || arc.centreNorth == INVALID_DOUBLE || arc.radius == INVALID_DOUBLE ||
        arc.radius == 0.0)
        return false;
    arc.full = adget.isFullCircle();
    arc.clockwise = adget.isClockwise();
    arc.start = arc.relative(adget.getStartEast(), adget.getStartNorth());
    arc.end = arc.relative(adget.getEndEast(), adget.getEndNorth());
    arc.further = arc.relative(adget.getFurtherEast(), adget.getFurtherNorth());
    arc.station = arc.relative(adget.getStationEast(), adget.getStationNorth());
    arc.point = arc.relative(adget.getPointEast(), adget.getPointNorth());
    arc.setBearings(planValue(adget.getArcLength()));

    // Pixels per metre: the radius is always 38 pixels long.
    arc.r = m_radius;
    arc.s = arc.r / arc.radius;
    const PointT p = getPosition();
    const RectT& area = getArea();
    const std::int32_t w = area.right - area.left;
    const std::int32_t h = area.bottom - area.top;
    // The centre lies half a prism's height below the middle, as the prism stands above its point.
    // With h 133 and a prism 20 high that is 67 + 10 = 77 rows down.
    arc.n = PointT(planTrunc(w * 0.5 + p.x), planTrunc((h + 1) * 0.5 + m_prism->getSize().height * 0.5 + p.y));
    // The opening needs more than its own 10 degrees from q to o: from 90 to 180 degrees it
    // applies, from 90 to 95 it does not.
    arc.delta = (arc.o - arc.q > REFARC_GAP || arc.full) ? REFARC_GAP : 0.0;
    arc.endAt = arc.onScreen(arc.end);
    arc.startAt = arc.full ? arc.endAt : arc.onScreen(arc.start);
    // beta is taken from whole-pixel places, so it matches the icon as drawn. An end 27 pixels
    // right of the centre and 27 above it gives 45 degrees; without an end it stays 0.
    if (!isUnset(arc.endAt))
        arc.beta = std::atan2(double(arc.endAt.x - arc.n.x), double(arc.n.y - arc.endAt.y));
    return true;
}

void RefArcGraphWdgC::drawDirection(DisplayContextC* dc, const ArcT& arc)
{
    // A part arc of 10 pixels or less gets no arrow: an angle of 0.2 on 38 pixels makes only 7.6.
    if (!(arc.theta * arc.r > 10.0 || arc.full))
        return;
    double tail = 0.0;
    double tip = 0.0;
    if (arc.full)
    {
        // The tail lies 10 pixels of arc, about 15 degrees, before the opening. For an end due
        // east that is bearing 65, with the tip at 83.
        tail = arc.beta - arc.delta - 10.0 / arc.r;
        tip = arc.beta - REFARC_ARROW_TIP;
        if (tail < 0.0)
            tail += REFARC_TWO_PI;
        if (tip < 0.0)
            tip += REFARC_TWO_PI;
    }
    else if (arc.clockwise)
    {
        tail = arc.o - 10.0 / arc.r;
        if (tail < 0.0)
            tail += REFARC_TWO_PI;
        tip = arc.o - REFARC_ARROW_TIP;
    }
    else
    {
        // A counter-clockwise arc reaches its end from larger bearings, so tail and tip are added
        // to o here.
        tail = arc.o + 10.0 / arc.r;
        tip = arc.o + REFARC_ARROW_TIP;
    }
    const PenC pen(dc, LINE_COLOUR);
    const std::int32_t savedMode = dc->setDrawMode(1);
    m_arrowTip = arc.onCircle(tip);
    m_arrowTail = arc.onCircle(tail);
    drawArrowHead(dc, m_arrowTip, m_arrowTail, 0.0);
    dc->setDrawMode(savedMode);
}

PointT RefArcGraphWdgC::placePoint(const RefArcGraphAdgC& adget, const ArcT& arc, PointT& foot) const
{
    foot = unsetPoint();
    if (!arc.point.valid)
        return unsetPoint();
    const SizeT size = m_prism->getSize();
    // The prism stands on its point, so its corner is half a width to the left and a full height
    // up.
    const PointT corner(arc.n.x + planTrunc(arc.s * arc.point.east + 0.1 - size.width * 0.5),
                        arc.n.y + planTrunc(-(arc.s * arc.point.north + 0.1 + size.height)));
    const double footLength = planValue(adget.getFootLength());
    if (footLength != INVALID_DOUBLE)
    {
        // The foot comes from its arc length, not from the point's position; without that length
        // the point is drawn but has no foot. On a radius of 38 m, 19 m along the arc turns the
        // bearing by 0.5.
        const double base = arc.full ? arc.beta : arc.q;
        double phi = footLength != 0.0 ? footLength / arc.radius : 0.0;
        if (phi < 0.0)
            phi += REFARC_TWO_PI;
        double bearing = arc.clockwise ? base + phi : base - phi;
        if (!arc.clockwise && bearing < 0.0)
            bearing += REFARC_TWO_PI;
        foot = arc.onCircle(bearing);
    }
    // Only the corner is held inside the picture; the foot keeps its place on the circle.
    return holdPoint(corner, 2);
}

PointT RefArcGraphWdgC::placeStation(const ArcT& arc) const
{
    if (!arc.station.valid)
        return unsetPoint();
    const SizeT size = m_instrument->getSize();
    return holdInstrument(PointT(arc.n.x + planTrunc(arc.s * arc.station.east - size.width * 0.5),
                                 arc.n.y + planTrunc(-(arc.s * arc.station.north) - size.height * 0.5)));
}

void RefArcGraphWdgC::drawCircle(DisplayContextC* dc, const ArcT& arc)
{
    const PenC pen(dc, LINE_COLOUR);
    dc->setDrawMode(2);
    const std::int32_t pixels = static_cast<std::int32_t>(arc.r);
    dc->drawCircle(arc.n, pixels, false);
    dc->setDrawMode(1);
    if (arc.full)
    {
        // This is beta mirrored, with west positive, as angles here run counter-clockwise. For an
        // end due east it is -90 degrees, so the arc runs from 10 degrees round to 0.
        const double thetaS =
            isUnset(arc.endAt) ? 0.0 : std::atan2(double(arc.n.x - arc.endAt.x), double(arc.n.y - arc.endAt.y));
        m_arcFirst = REFARC_HALF_PI + thetaS + arc.delta;
        m_arcSecond = REFARC_HALF_PI + thetaS;
    }
    else if (arc.clockwise)
    {
        // An angle from east is 90 degrees minus the bearing. A clockwise arc from bearing 90 to
        // 180 is drawn from -80 to 0, from just before its end back to its start.
        m_arcFirst = REFARC_HALF_PI - arc.o + arc.delta;
        m_arcSecond = REFARC_HALF_PI - arc.q;
    }
    else
    {
        // Here the start comes first: an arc from bearing 90 back to 0 is drawn from 0 to 90.
        m_arcFirst = REFARC_HALF_PI - arc.q + arc.delta;
        m_arcSecond = REFARC_HALF_PI - arc.o;
    }
    dc->drawArc(arc.n.x, arc.n.y, m_arcFirst, m_arcSecond, pixels);
    m_arcDrawn = true;
}

void RefArcGraphWdgC::draw(DisplayContextC* dc, CommandC*&)
{
    const RefArcGraphAdgC* adget = dynamic_cast<const RefArcGraphAdgC*>(getAdget());
    if (dc == nullptr || adget == nullptr || m_prism == nullptr || m_instrument == nullptr)
        return;
    // Cleared before measure can fail, so a draw without a figure does not report the places of
    // the one before.
    forgetPlaces();
    const std::int32_t savedColour = dc->getColour();
    dc->setColour(0);
    dc->setDrawMode(0);
    drawBackground(dc, false);
    ArcT arc;
    if (!measure(*adget, arc))
    {
        dc->setColour(savedColour);
        return;
    }
    m_centre = arc.n;
    dc->setColour(3);
    if (adget->isCentreShown())
        drawCentred(dc, m_centreIcon, arc.n);
    drawDirection(dc, arc);

    PointT foot;
    const PointT pointAt = placePoint(*adget, arc, foot);
    const PointT stationAt = placeStation(arc);
    if (!isUnset(pointAt) && !isUnset(foot))
    {
        const SizeT prismSize = m_prism->getSize();
        drawOffsetLine(dc, foot, PointT(pointAt.x + prismSize.width / 2 - 1, pointAt.y + prismSize.height));
    }
    drawCircle(dc, arc);

    drawCentred(dc, pointIcon(adget->getStartKind()), arc.startAt);
    drawCentred(dc, pointIcon(adget->getEndKind()), arc.endAt);
    drawCentred(dc, pointIcon(adget->getFurtherKind()), arc.onScreen(arc.further));
    m_startAt = arc.startAt;
    m_endAt = arc.endAt;

    // The instrument, then the measured point over it.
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
