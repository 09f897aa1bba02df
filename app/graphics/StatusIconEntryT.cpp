#include "app/graphics/StatusIconEntryT.h"

#include "app/graphics/LeafWdgC.h"

StatusIconEntryT::StatusIconEntryT(LeafWdgC* widget, std::int32_t mode, const PointT& position)
    : m_widget(widget), m_mode(mode), m_position(position), m_orderIndex(0), m_disableCount(0)
{
}

StatusIconEntryT::~StatusIconEntryT()
{
    delete m_widget;
}

void StatusIconEntryT::setMode(std::int32_t mode)
{
    if (mode == MODE_RESET)
    {
        m_disableCount = 0;
        m_mode = MODE_RESET;
        return;
    }
    if (mode == MODE_DISABLED)
        ++m_disableCount;
    else if (mode == MODE_ACTIVE && m_disableCount > 0)
        --m_disableCount;
    m_mode = m_disableCount > 0 ? MODE_DISABLED : MODE_ACTIVE;
}

bool StatusIconEntryT::hitTest(const PointT& point) const
{
    if (m_mode != MODE_ACTIVE || m_widget == nullptr)
        return false;
    const RectT r = m_widget->getRect();
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

void StatusIconEntryT::moveTo(const PointT& position)
{
    m_position = position;
    if (m_widget != nullptr)
    {
        const RectT r = m_widget->getRect();
        m_widget->setPositionPoint(position);
        m_widget->setRect(RectT(position.x, position.y, position.x + (r.right - r.left), position.y + (r.bottom - r.top)));
    }
}

void StatusIconEntryT::draw(DisplayContextC* dc, CommandC*& passThrough, bool clearFirst)
{
    if (m_widget == nullptr)
        return;
    if (clearFirst)
        m_widget->clearContent(0);
    m_widget->draw(dc, passThrough);
}
