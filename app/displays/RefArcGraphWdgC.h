#pragma once
#include <cstdint>

#include "app/displays/CircleGraphWdgC.h"
#include "app/graphics/PointT.h"

class RefArcGraphAdgC;

// The reference arc view (type 65): a dotted circle of 38 pixels around the
// arc's centre, north up, the arc solid on it with an arrow near its end,
// the given points, the instrument and the measured point with a dashed line
// to its foot on the arc. Repainted in full on every draw; it stands at a
// fixed place whatever its layout says.
class RefArcGraphWdgC : public CircleGraphWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 65;
    static constexpr double RADIUS = 38.0;

    RefArcGraphWdgC();
    ~RefArcGraphWdgC() override;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // What the last draw placed besides the places every circle graph
    // records: the arrow's tail and the arc's first and second angle
    // (radians, counter-clockwise from east).
    const PointT& getArrowTail() const { return m_arrowTail; }
    double getArcFirst() const { return m_arcFirst; }
    double getArcSecond() const { return m_arcSecond; }
    bool wasArcDrawn() const { return m_arcDrawn; }

private:
    // The arc of one draw, its bearings and its place on the screen.
    struct ArcT;

    void forgetPlaces();
    // The figure's extent and scale: false without a centre and a usable
    // radius, as the scale is the radius's.
    bool measure(const RefArcGraphAdgC& adget, ArcT& arc) const;
    // The direction arrow near the arc's end.
    void drawDirection(DisplayContextC* dc, const ArcT& arc);
    // The measured point's corner, held inside the picture, and its foot on
    // the arc.
    PointT placePoint(const RefArcGraphAdgC& adget, const ArcT& arc, PointT& foot) const;
    // The instrument's corner, centred on its place, held inside the picture.
    PointT placeStation(const ArcT& arc) const;
    // The dotted circle and the solid arc.
    void drawCircle(DisplayContextC* dc, const ArcT& arc);
    // Centres the icon on the point when it fits the picture.
    void drawCentred(DisplayContextC* dc, BitmapRefC* icon, const PointT& at) const;

    BitmapRefC* m_centreIcon;
    double m_radius;
    PointT m_arrowTail;
    double m_arcFirst;
    double m_arcSecond;
    bool m_arcDrawn;
};
