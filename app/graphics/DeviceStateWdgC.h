#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The communication device (status 72 and the link states).
class QELM_API DeviceStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 54;

    DeviceStateWdgC();
    // From a layout record.
    explicit DeviceStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit DeviceStateWdgC(const PointT& position);
    ~DeviceStateWdgC() override;
    DeviceStateWdgC(const DeviceStateWdgC&) = delete;
    DeviceStateWdgC& operator=(const DeviceStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

private:
    void init();

    std::int32_t m_state;
    std::int32_t m_picture;
};
