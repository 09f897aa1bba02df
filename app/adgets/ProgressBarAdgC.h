#pragma once
#include <cstdint>

#include "app/framework/LeafAdgC.h"
#include "app/framework/QelmExport.h"
#include "app/graphics/ProgressBarAdgIC.h"

class LeafWdgC;

// Feeds a progress bar: the fraction done (0 to 1, the caller's number,
// read at every draw) in running mode 0, or a block that moves while the
// length of the work is open in any other mode.
class QELM_API ProgressBarAdgC : public LeafAdgC, public ProgressBarAdgIC
{
public:
    static constexpr std::int32_t KIND = 30;

    // progress may be null (an empty bar); it stays the caller's.
    ProgressBarAdgC(std::int16_t id, const float* progress, std::int32_t runningMode);
    ~ProgressBarAdgC() override;
    ProgressBarAdgC(const ProgressBarAdgC&) = delete;
    ProgressBarAdgC& operator=(const ProgressBarAdgC&) = delete;

    bool isUsable() const override;
    bool isValueValid() const override { return true; }

    const float* getProgress() const { return m_progress; }
    void setProgress(const float* progress) { m_progress = progress; }
    std::int32_t getRunningMode() const { return m_runningMode; }
    // The names the widget reads them by.
    const float* getValue() const override { return m_progress; }
    std::int32_t getStyle() const override { return m_runningMode; }

    // Shown outside a dialog: builds the bar from the stand-alone layout
    // stored under the adget's id and binds it; the adget owns that widget.
    // True when the adget has a widget afterwards.
    bool createStandaloneWidget();

private:
    const float* m_progress;
    std::int32_t m_runningMode;
    LeafWdgC* m_ownWidget;
};
