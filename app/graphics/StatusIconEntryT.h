#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/PointT.h"

class CommandC;
class DisplayContextC;
class LeafWdgC;

// One icon of the status bar: its state widget (owned), its touch mode
// (0 reset, 1 active, 2 touch disabled), its position, its place in the
// order of a re-layout and the number of outstanding touch-disable requests.
class QELM_API StatusIconEntryT
{
public:
    static constexpr std::int32_t MODE_RESET = 0;
    static constexpr std::int32_t MODE_ACTIVE = 1;
    static constexpr std::int32_t MODE_DISABLED = 2;

    StatusIconEntryT(LeafWdgC* widget, std::int32_t mode, const PointT& position);
    ~StatusIconEntryT();
    StatusIconEntryT(const StatusIconEntryT&) = delete;
    StatusIconEntryT& operator=(const StatusIconEntryT&) = delete;

    LeafWdgC* getWidget() const { return m_widget; }
    std::int32_t getMode() const { return m_mode; }
    // Disable requests nest: two disables need two enables; 0 resets.
    void setMode(std::int32_t mode);
    const PointT& getPosition() const { return m_position; }
    std::int32_t getOrderIndex() const { return m_orderIndex; }
    void setOrderIndex(std::int32_t index) { m_orderIndex = index; }
    std::uint16_t getDisableCount() const { return m_disableCount; }
    // Active and the point inside the widget's rectangle, bounds included.
    bool hitTest(const PointT& point) const;
    void moveTo(const PointT& position);
    void draw(DisplayContextC* dc, CommandC*& passThrough, bool clearFirst);

private:
    LeafWdgC* m_widget;
    std::int32_t m_mode;
    PointT m_position;
    std::int32_t m_orderIndex;
    std::uint16_t m_disableCount;
};
