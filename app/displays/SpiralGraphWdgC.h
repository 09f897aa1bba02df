#pragma once
#include <cstdint>

#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"
#include "app/graphics/RectT.h"

// The spiral view (type 66): the element drawn as a fixed quarter circle of
// 78 pixels turning right or left, the measured point and the instrument
// placed along and beside it by their line distances and offsets, the part
// beyond a point before the start or after the end dashed. Repainted in
// full on every draw; it stands at a fixed place whatever its layout says.
class SpiralGraphWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 66;
    static constexpr double RADIUS = 78.0;

    SpiralGraphWdgC();
    ~SpiralGraphWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    // Nothing is remembered between draws.
    void clearContent(int state) override;

    // What the last draw placed, on the screen (the unset point for what it
    // left out): the quarter's centre, the element's start and end, the
    // arrow's tip, the measured point's foot and upper-left corner, the
    // instrument's upper-left corner, and the solid element's angles
    // (counter-clockwise from east, first to second).
    const PointT& getCentre() const { return m_centre; }
    const PointT& getStartAt() const { return m_startAt; }
    const PointT& getEndAt() const { return m_endAt; }
    const PointT& getArrowTip() const { return m_arrowTip; }
    const PointT& getFoot() const { return m_foot; }
    const PointT& getPointAt() const { return m_pointAt; }
    const PointT& getStationAt() const { return m_stationAt; }
    double getSolidFirst() const { return m_solidFirst; }
    double getSolidSecond() const { return m_solidSecond; }
    bool wasElementDrawn() const { return m_elementDrawn; }
    int getEndIconCount() const { return m_endIcons; }
    // Pixels per metre of offset times the element length (158 colour, 142
    // monochrome).
    double getOffsetScale() const { return m_offsetScale; }
    const RectT& getArea() const { return m_area; }
    const SizeT& getExtent() const { return m_extent; }

private:
    void place();
    BitmapRefC* endIcon(const std::int32_t* kind) const;

    BitmapRefC* m_fixed;
    BitmapRefC* m_measured;
    BitmapRefC* m_background;
    BitmapRefC* m_prism;
    BitmapRefC* m_instrument;
    RectT m_area;
    SizeT m_extent;
    double m_offsetScale;
    std::int32_t m_spiralKind;
    PointT m_centre;
    PointT m_startAt;
    PointT m_endAt;
    PointT m_arrowTip;
    PointT m_foot;
    PointT m_pointAt;
    PointT m_stationAt;
    double m_solidFirst;
    double m_solidSecond;
    bool m_elementDrawn;
    int m_endIcons;
};
