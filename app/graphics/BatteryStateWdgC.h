#pragma once
#include <cstdint>

#include "app/graphics/BitmapStoreC.h"
#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The battery charge (status 90) in six pictures.
class QELM_API BatteryStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 28;

    BatteryStateWdgC();
    // From a layout record.
    explicit BatteryStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit BatteryStateWdgC(const PointT& position);
    ~BatteryStateWdgC() override;
    BatteryStateWdgC(const BatteryStateWdgC&) = delete;
    BatteryStateWdgC& operator=(const BatteryStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;
    // The picture of a charge in percent (140 critical to 145 full).
    static BITMAP_ID pictureFor(short charge);

private:
    void init();

    std::int32_t m_state;
};
