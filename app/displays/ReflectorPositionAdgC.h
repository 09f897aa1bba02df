#pragma once
#include <cstdint>
#include <vector>

#include "app/displays/GraphicAdgC.h"
#include "app/displays/ReflectorLinePointT.h"
#include "app/framework/CoordPointC.h"

// The plan of a COGO result (kind 49): copies of the given points (slots),
// the computed points (results), the figure's vertices (lines) and points
// that only widen the plotted area. Each adget holds its own tables, so a
// second picture never empties the points of the first. The point's tag is
// its kind: 1 fixed, 2 and 3 measured, 4 new; other kinds get no symbol.
class ReflectorPositionAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 49;
    static constexpr int SLOT_COUNT = 5;
    static constexpr int RESULT_CAPACITY = 10;
    static constexpr int LINE_CAPACITY = 15;

    explicit ReflectorPositionAdgC(std::int16_t id);
    ~ReflectorPositionAdgC() override;

    // Index 0 to 4; another index is ignored.
    void setSlotPoint(int index, const CoordPointC& point);
    // Ignored when the table is full.
    void appendResultPoint(const CoordPointC& point);
    void appendLinePoint(const ReflectorLinePointT& linePoint);
    // Line count back to empty; the vertices are forgotten too, so the next
    // figure's extent holds none of them.
    void clearLinePoints();

    // The tables, for dialogs that overwrite an entry in place.
    CoordPointC* getSlotPoints() { return m_slots; }
    CoordPointC* getResultPoints() { return m_results; }
    ReflectorLinePointT* getLinePoints() { return m_lines; }
    const CoordPointC* getSlotPoints() const { return m_slots; }
    const CoordPointC* getResultPoints() const { return m_results; }
    const ReflectorLinePointT* getLinePoints() const { return m_lines; }
    // -1 while empty.
    std::int16_t getResultPointCount() const { return m_resultCount; }
    std::int16_t getLinePointCount() const { return m_lineCount; }

    void addExtentPoint(const CoordPointC& point);
    void clearExtentPoints();
    int getExtentPointCount() const { return static_cast<int>(m_extent.size()); }
    // Null when out of range.
    const CoordPointC* getExtentPoint(int index) const;

    void setFrameShown(bool shown) { m_frameShown = shown; }
    bool isFrameShown() const { return m_frameShown; }
    bool isChanged() const { return m_changed; }
    void clearChanged() { m_changed = false; }

private:
    CoordPointC m_slots[SLOT_COUNT];
    CoordPointC m_results[RESULT_CAPACITY];
    ReflectorLinePointT m_lines[LINE_CAPACITY];
    std::int16_t m_resultCount;
    std::int16_t m_lineCount;
    bool m_changed;
    bool m_frameShown;
    std::vector<CoordPointC> m_extent;
};
