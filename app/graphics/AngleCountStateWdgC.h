#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The direction of horizontal angle counting (status 171); the
// anticlockwise picture exists on monochrome displays only.
class QELM_API AngleCountStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 31;

    AngleCountStateWdgC();
    // From a layout record.
    explicit AngleCountStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    ~AngleCountStateWdgC() override;
    AngleCountStateWdgC(const AngleCountStateWdgC&) = delete;
    AngleCountStateWdgC& operator=(const AngleCountStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    bool deserialize(UIiStreamC& in) override;

private:
    std::int32_t m_state;
};
