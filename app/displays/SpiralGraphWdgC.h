#pragma once
#include <cstdint>

#include "app/displays/CircleGraphWdgC.h"
#include "app/graphics/PointT.h"

class SpiralGraphAdgC;

// The spiral view (type 66): the element drawn as a fixed quarter circle of
// 78 pixels turning right or left, the measured point and the instrument
// placed along and beside it by their line distances and offsets, the part
// beyond a point before the start or after the end dashed. Repainted in
// full on every draw; it stands at a fixed place whatever its layout says.
class SpiralGraphWdgC : public CircleGraphWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 66;
    static constexpr double RADIUS = 78.0;

    SpiralGraphWdgC();
    ~SpiralGraphWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // What the last draw placed besides the places every circle graph
    // records: the solid element's angles (counter-clockwise from east,
    // first to second) and the end icons.
    double getSolidFirst() const { return m_solidFirst; }
    double getSolidSecond() const { return m_solidSecond; }
    bool wasElementDrawn() const { return m_elementDrawn; }
    int getEndIconCount() const { return m_endIcons; }
    // Pixels per metre of offset times the element length (158 colour, 142
    // monochrome).
    double getOffsetScale() const { return m_offsetScale; }

private:
    // The quarter of one draw: its centre and turn, and the element's ends
    // on it.
    struct QuarterT;

    void forgetPlaces();
    // The quarter's centre and the element's ends on it; a point before the
    // start or beyond the end shortens the element.
    void shape(const SpiralGraphAdgC& adget, QuarterT& quarter);
    // The arrow 7 pixels before the element's end.
    void drawDirection(DisplayContextC* dc, QuarterT& quarter);
    // The measured point beside its foot, held inside the picture, with its
    // offset line: its corner, or the unset point.
    PointT placePoint(DisplayContextC* dc, const SpiralGraphAdgC& adget, const QuarterT& quarter);
    // The dashed runs beyond the element's ends.
    static void drawDashes(DisplayContextC* dc, const QuarterT& quarter);
    // The end points, both placed by the start point's icon.
    void drawEnds(DisplayContextC* dc, const SpiralGraphAdgC& adget, const QuarterT& quarter);
    // The instrument beside its foot, held inside the picture.
    void drawStation(DisplayContextC* dc, const SpiralGraphAdgC& adget, const QuarterT& quarter,
                     std::int32_t iconCode);

    double m_offsetScale;
    std::int32_t m_spiralKind;
    double m_solidFirst;
    double m_solidSecond;
    bool m_elementDrawn;
    int m_endIcons;
};
