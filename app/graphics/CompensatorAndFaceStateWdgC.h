#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// Compensator state and telescope face in one picture.
class QELM_API CompensatorAndFaceStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 61;

    CompensatorAndFaceStateWdgC();
    // From a layout record.
    explicit CompensatorAndFaceStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit CompensatorAndFaceStateWdgC(const PointT& position);
    ~CompensatorAndFaceStateWdgC() override;
    CompensatorAndFaceStateWdgC(const CompensatorAndFaceStateWdgC&) = delete;
    CompensatorAndFaceStateWdgC& operator=(const CompensatorAndFaceStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

private:
    void init();

    std::int32_t m_state;
};
