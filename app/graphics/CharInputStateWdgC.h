#pragma once
#include <cstdint>

#include "app/graphics/LeafWdgC.h"

class UIiStreamC;

// The character input mode of the editors (numeric or alphanumeric); only
// on instruments with a numeric keyboard. Paints at every draw.
class QELM_API CharInputStateWdgC : public LeafWdgC
{
public:
    static constexpr WDG_TYPE TYPE = 26;

    CharInputStateWdgC();
    // From a layout record.
    explicit CharInputStateWdgC(UIiStreamC& in, bool* ok = nullptr);
    // For the status bar: placed at the position with the rectangle for taps.
    explicit CharInputStateWdgC(const PointT& position);
    ~CharInputStateWdgC() override;
    CharInputStateWdgC(const CharInputStateWdgC&) = delete;
    CharInputStateWdgC& operator=(const CharInputStateWdgC&) = delete;

    void draw(DisplayContextC* dc, CommandC*& passThrough) override;
    void clearContent(int state) override;
    // The record; some states sit at a fixed place of the monochrome column.
    bool deserialize(UIiStreamC& in) override;

    // The editors' character input mode (1 numeric, 2 alphanumeric); null
    // until the editors provide it (then nothing is shown).
    static void setModeQuery(std::int32_t (*query)());

private:
    void init();

    bool m_numericKeyboard;
};
