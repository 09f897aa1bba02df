#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class BitmapRefC;
class UIiStreamC;

// The quick-code switch, from its own pictures in the application data folder.
class QELM_API QuickCodeStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 57;

    QuickCodeStateWdgC();
    // From a layout record.
    explicit QuickCodeStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    ~QuickCodeStateWdgC() override;
    QuickCodeStateWdgC(const QuickCodeStateWdgC&) = delete;
    QuickCodeStateWdgC& operator=(const QuickCodeStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    bool deserialize(UIiStreamC& in) override;

private:
    std::int32_t m_state;
    BitmapRefC* m_on;
    BitmapRefC* m_off;
};
