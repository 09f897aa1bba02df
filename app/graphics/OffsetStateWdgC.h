#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// An active offset (status 168).
class QELM_API OffsetStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 50;

    OffsetStateWdgC();
    // From a layout record.
    explicit OffsetStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    ~OffsetStateWdgC() override;
    OffsetStateWdgC(const OffsetStateWdgC&) = delete;
    OffsetStateWdgC& operator=(const OffsetStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    bool deserialize(UIiStreamC& in) override;

private:
    std::int32_t m_state;
};
