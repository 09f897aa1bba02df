#pragma once
#include <cstdint>

#include "app/framework/LeafAdgC.h"
#include "app/framework/QelmExport.h"

class LeafWdgC;

// A busy state around a long operation: constructed on the stack, shown,
// and ended by going out of scope. Nested states share one animation.
class QELM_API BusyStateAdgC : public LeafAdgC
{
public:
    static constexpr std::int32_t KIND = 33;
    static constexpr std::int16_t STATE_IDLE = 1;
    static constexpr std::int16_t STATE_SHOWN = 2;

    explicit BusyStateAdgC(std::int16_t id);
    ~BusyStateAdgC() override;
    BusyStateAdgC(const BusyStateAdgC&) = delete;
    BusyStateAdgC& operator=(const BusyStateAdgC&) = delete;

    // Builds the widget from the adget id's stand-alone layout, starts the
    // animation, draws the widget and flushes; the adget then leaves the
    // adget registry (it lives on the caller's stack).
    void show();

    bool isUsable() const override;
    bool isValueValid() const override { return true; }
    const FixStringT* getDisplayText() const override { return nullptr; }
    std::int16_t getState() const { return m_state; }

private:
    std::int16_t m_state;
    LeafWdgC* m_ownWidget;
    // This adget holds a share of the animation (a show that built no
    // widget holds none and must not end another state's share).
    bool m_started;
};
