/*
 * Picks the picture's size by display kind for the circle graphs and starts the places recorded
 * here at the unset point.
 */
#include "app/displays/CircleGraphWdgC.h"

#include "app/framework/UiServices.h"

CircleGraphWdgC::CircleGraphWdgC(WDG_TYPE type, std::int32_t monoDy)
    : PlanGraphWdgC(type, 195, "Meas_Background_Small",
                    uiHasColourDisplay() ? RectT(0, 0, 122, 134) : RectT(0, 0, 108, 120),
                    uiHasColourDisplay() ? SizeT(122, 141) : SizeT(109, 120), PointT(198, 75), PointT(179, monoDy)),
      m_centre(unsetPoint()), m_startAt(unsetPoint()), m_endAt(unsetPoint()), m_arrowTip(unsetPoint()),
      m_foot(unsetPoint())
{
}

CircleGraphWdgC::~CircleGraphWdgC() = default;

void CircleGraphWdgC::clearContent(int)
{
}

void CircleGraphWdgC::forgetPlaces()
{
    m_centre = unsetPoint();
    m_startAt = unsetPoint();
    m_endAt = unsetPoint();
    m_arrowTip = unsetPoint();
    m_foot = unsetPoint();
    // These two come from the base class and need the same reset, or their old places would
    // outlast the draw.
    m_pointAt = unsetPoint();
    m_stationAt = unsetPoint();
}
