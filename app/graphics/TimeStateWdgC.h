#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The clock of the status bar: hour and minute, repainted when the minute
// changes; also paints the full-screen pictures while one is selected.
class QELM_API TimeStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 58;

    TimeStateWdgC();
    // From a layout record.
    explicit TimeStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit TimeStateWdgC(const PointT& position);
    ~TimeStateWdgC() override;
    TimeStateWdgC(const TimeStateWdgC&) = delete;
    TimeStateWdgC& operator=(const TimeStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

    // The full-screen picture: 0 none, 1 to 3 pictures 198 to 200.
    static void setScreenOverlay(std::int32_t picture);
    static std::int32_t getScreenOverlay();

private:
    void init();

    std::int32_t m_hour;
    std::int32_t m_minute;
    bool m_overlayLoaded;
};
