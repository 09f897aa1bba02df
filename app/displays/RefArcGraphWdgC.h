#pragma once
#include <cstdint>

#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"

// The reference arc view (type 65): a dotted circle of 38 pixels around the
// arc's centre, north up, the arc solid on it with an arrow near its end,
// the given points, the instrument and the measured point with a dashed line
// to its foot on the arc. Repainted in full on every draw; it stands at a
// fixed place whatever its layout says.
class RefArcGraphWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 65;
    static constexpr double RADIUS = 38.0;

    RefArcGraphWdgC();
    ~RefArcGraphWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    // Nothing is remembered between draws.
    void clearContent(int state) override;

    // What the last draw placed, on the screen (the unset point for what it
    // left out): the circle's centre, the arrow's tip and tail, the arc's
    // first and second angle (radians, counter-clockwise from east), the
    // measured point's and the instrument's upper-left corners, the foot and
    // the start and end points.
    const PointT& getCentre() const { return m_centre; }
    const PointT& getArrowTip() const { return m_arrowTip; }
    const PointT& getArrowTail() const { return m_arrowTail; }
    double getArcFirst() const { return m_arcFirst; }
    double getArcSecond() const { return m_arcSecond; }
    bool wasArcDrawn() const { return m_arcDrawn; }
    const PointT& getPointAt() const { return m_pointAt; }
    const PointT& getStationAt() const { return m_stationAt; }
    const PointT& getFoot() const { return m_foot; }
    const PointT& getStartAt() const { return m_startAt; }
    const PointT& getEndAt() const { return m_endAt; }
    const RectT& getArea() const { return m_area; }
    const SizeT& getExtent() const { return m_extent; }

private:
    void place();
    BitmapRefC* givenIcon(const std::int32_t* kind) const;
    // Centres the icon on the point when it fits the picture.
    void drawCentred(DisplayContextC* dc, BitmapRefC* icon, const PointT& at) const;

    BitmapRefC* m_fixed;
    BitmapRefC* m_measured;
    BitmapRefC* m_background;
    BitmapRefC* m_prism;
    BitmapRefC* m_instrument;
    BitmapRefC* m_centreIcon;
    RectT m_area;
    SizeT m_extent;
    double m_radius;
    PointT m_centre;
    PointT m_arrowTip;
    PointT m_arrowTail;
    double m_arcFirst;
    double m_arcSecond;
    bool m_arcDrawn;
    PointT m_pointAt;
    PointT m_stationAt;
    PointT m_foot;
    PointT m_startAt;
    PointT m_endAt;
};
