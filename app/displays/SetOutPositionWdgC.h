#pragma once
#include "app/displays/GraphicWdgC.h"
#include "app/graphics/PointT.h"

class SetOutPositionAdgC;

// The construction layout's picture (type 48): a plan of 117 x 80 pixels
// with the point to set out against the centre (80 pixels a metre), or a
// turning symbol that grows with the angle, and below it the line, offset
// (or angle) and height texts behind arrows that point towards the design.
class SetOutPositionWdgC : public GraphicWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 48;
    static constexpr std::int32_t PLAN_W = 117;
    static constexpr std::int32_t PLAN_H = 80;
    static constexpr std::int32_t AREA_H = 133;

    SetOutPositionWdgC();
    ~SetOutPositionWdgC() override;

    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    // Relative to the widget; the unset point when there is none.
    const PointT& getMarkerAt() const { return m_markerAt; }
    const PointT& getAngleMarkerAt() const { return m_angleAt; }
    // The square the marker was drawn in (its upper-left corner).
    const PointT& getMarkerSquare() const { return m_square; }
    // The turning symbol of the last draw: its height (0 none), negative for
    // the counter-clockwise one, and its place.
    std::int32_t getTurnSymbol() const { return m_turnSymbol; }
    // The arrows of the last draw's three lines: 'd' down, 'u' up, 'l' left,
    // 'r' right, 'D' down from a bar, 'U' up onto a bar.
    char getArrow(int line) const { return m_arrows[line]; }

private:
    void place();
    void drawPlan(DisplayContextC* dc, const PointT& origin, double angle);
    void drawLines(DisplayContextC* dc, const PointT& origin, const SetOutPositionAdgC& adget, double angle);

    BitmapRefC* m_background;
    PointT m_centre;
    PointT m_markerAt;
    PointT m_angleAt;
    PointT m_square;
    double m_lastAngle;
    std::int32_t m_turnSymbol;
    char m_arrows[3];
};
