#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The prism type (status 130) by EDM mode (status 161); on a colour display
// the user prisms lay their own picture over the main one.
class QELM_API PrismTypeStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 55;

    PrismTypeStateWdgC();
    // From a layout record.
    explicit PrismTypeStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit PrismTypeStateWdgC(const PointT& position);
    ~PrismTypeStateWdgC() override;
    PrismTypeStateWdgC(const PrismTypeStateWdgC&) = delete;
    PrismTypeStateWdgC& operator=(const PrismTypeStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

private:
    void init();

    std::int32_t m_type;
    std::int32_t m_mode;
};
