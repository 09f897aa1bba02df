#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The vertical-angle mode (status 206): zenith or horizon arrow.
class QELM_API VAngleStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 39;

    VAngleStateWdgC();
    // From a layout record.
    explicit VAngleStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    ~VAngleStateWdgC() override;
    VAngleStateWdgC(const VAngleStateWdgC&) = delete;
    VAngleStateWdgC& operator=(const VAngleStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    bool deserialize(UIiStreamC& in) override;

private:
    std::int32_t m_state;
};
