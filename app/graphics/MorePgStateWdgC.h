#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// Arrows for further pages of the top dialog; paints at every draw.
class QELM_API MorePgStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 29;

    MorePgStateWdgC();
    // From a layout record.
    explicit MorePgStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    ~MorePgStateWdgC() override;
    MorePgStateWdgC(const MorePgStateWdgC&) = delete;
    MorePgStateWdgC& operator=(const MorePgStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    bool deserialize(UIiStreamC& in) override;

private:
};
