#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The telescope face (status 122).
class QELM_API TelescopeFaceStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 27;

    TelescopeFaceStateWdgC();
    // From a layout record.
    explicit TelescopeFaceStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit TelescopeFaceStateWdgC(const PointT& position);
    ~TelescopeFaceStateWdgC() override;
    TelescopeFaceStateWdgC(const TelescopeFaceStateWdgC&) = delete;
    TelescopeFaceStateWdgC& operator=(const TelescopeFaceStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

private:
    void init();

    std::int32_t m_state;
};
