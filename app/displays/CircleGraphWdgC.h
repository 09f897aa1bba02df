#pragma once
#include <cstdint>

#include "app/displays/PlanGraphWdgC.h"
#include "app/graphics/PointT.h"

// The plan graphs drawn on a circle around a centre in the small picture:
// the reference arc and the spiral's quarter. Both repaint in full on every
// draw, so nothing is remembered between draws, and both record the same
// places of it.
class CircleGraphWdgC : public PlanGraphWdgC
{
public:
    ~CircleGraphWdgC() override;

    // Nothing is remembered between draws.
    void clearContent(int state) override;

    // What the last draw placed, on the screen (the unset point for what it
    // left out): the circle's centre, the start and end points, the arrow's
    // tip and the measured point's foot.
    const PointT& getCentre() const { return m_centre; }
    const PointT& getStartAt() const { return m_startAt; }
    const PointT& getEndAt() const { return m_endAt; }
    const PointT& getArrowTip() const { return m_arrowTip; }
    const PointT& getFoot() const { return m_foot; }

protected:
    // On monochrome displays the picture stands monoDy below a line of text.
    CircleGraphWdgC(WDG_TYPE type, std::int32_t monoDy);

    // Forgets the places of the last draw.
    void forgetPlaces();

    PointT m_centre;
    PointT m_startAt;
    PointT m_endAt;
    PointT m_arrowTip;
    PointT m_foot;
};
