#pragma once
#include <cstdint>

#include "app/framework/EventTimerT.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/SizeT.h"

// The progress bar: a frame with the fraction done filled in and its
// percentage under it, or, while the length of the work is open, a block
// walking across the bar once a second (a 500 ms timer keeps the main loop
// drawing). Every draw marks the screen for a full redraw. Reads a
// ProgressBarAdgC; its record has no fields of its own.
class QELM_API ProgressBarWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 30;
    // The bar in layout units, scaled like layout coordinates.
    static constexpr std::int32_t LAYOUT_WIDTH = 150;
    static constexpr std::int32_t LAYOUT_HEIGHT = 12;
    static constexpr std::int32_t TIMER_PERIOD_MS = 500;

    // An unbound bar of size 0 x 0.
    ProgressBarWdgC();
    ~ProgressBarWdgC() override;

    // Reads the record and takes the layout size of the bar for this display.
    bool deserialize(UIiStreamC& in) override;
    void draw(DisplayContextC* dc, CommandC*& passThrough) override;

    const SizeT& getBarSize() const { return m_barSize; }
    void setBarSize(const SizeT& size) { m_barSize = size; }
    bool isAnimationStarted() const { return m_animationStarted; }
    const EventTimerT& getAnimationTimer() const { return m_timer; }

private:
    void drawFraction(DisplayContextC& dc, const PointT& p, const float* value);
    void drawBlock(DisplayContextC& dc, const PointT& p);

    SizeT m_barSize;
    bool m_animationStarted;
    double m_animationStart;
    EventTimerT m_timer;
};
