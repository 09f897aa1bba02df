/*
 * Stores the points, figure vertices and extent points that the widget fits into its picture and
 * draws. Setting a slot or appending a result marks the content as changed, which makes the next
 * draw erase the picture first; the line and extent calls leave that mark alone.
 */
#include "app/displays/ReflectorPositionAdgC.h"

ReflectorPositionAdgC::ReflectorPositionAdgC(std::int16_t id)
    : GraphicAdgC(KIND, id), m_slots(), m_results(), m_lines(), m_resultCount(-1), m_lineCount(-1), m_changed(false),
      m_frameShown(true), m_extent()
{
}

ReflectorPositionAdgC::~ReflectorPositionAdgC() = default;

void ReflectorPositionAdgC::setSlotPoint(int index, const CoordPointC& point)
{
    if (index < 0 || index >= SLOT_COUNT)
        return;
    m_slots[index].assign(point);
    m_changed = true;
}

void ReflectorPositionAdgC::appendResultPoint(const CoordPointC& point)
{
    // The count is -1 while empty, so it must become 0 before it serves as an index. The tenth
    // point lands at index 9; an eleventh is dropped.
    if (m_resultCount < 0)
        m_resultCount = 0;
    if (m_resultCount >= RESULT_CAPACITY)
        return;
    m_results[m_resultCount].assign(point);
    ++m_resultCount;
    m_changed = true;
}

void ReflectorPositionAdgC::appendLinePoint(const ReflectorLinePointT& linePoint)
{
    if (m_lineCount < 0)
        m_lineCount = 0;
    if (m_lineCount >= LINE_CAPACITY)
        return;
    ReflectorLinePointT& to = m_lines[m_lineCount];
    to.style = linePoint.style;
    to.colour = linePoint.colour;
    to.startArrow = linePoint.startArrow;
    to.endArrow = linePoint.endArrow;
    to.point.assign(linePoint.point);
    ++m_lineCount;
}

void ReflectorPositionAdgC::clearLinePoints()
{
    m_lineCount = -1;
    for (ReflectorLinePointT& line : m_lines)
        line = ReflectorLinePointT();
}

void ReflectorPositionAdgC::addExtentPoint(const CoordPointC& point)
{
    m_extent.push_back(point);
}

void ReflectorPositionAdgC::clearExtentPoints()
{
    m_extent.clear();
}

const CoordPointC* ReflectorPositionAdgC::getExtentPoint(int index) const
{
    if (index < 0 || index >= getExtentPointCount())
        return nullptr;
    // The pointer holds only until the next add or clear, which may move or destroy the elements.
    return &m_extent[static_cast<std::size_t>(index)];
}
