#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// One byte per pixel on a colour display: an index into the palette below.
using COLOUR_CODE = std::uint8_t;

struct RgbT
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const RgbT& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

// The 256-colour palette behind every colour code: the 216 colours of the
// 0/51/102/153/204/255 cube and 39 extra tones, ordered by brightness, then
// black at 255. The window shows each channel cut to its upper five bits
// (white stays pure white); pictures and screenshots use those shown values.
class QELM_API ColourPaletteC
{
public:
    static constexpr int COUNT = 256;
    static constexpr COLOUR_CODE BLACK = 0;
    static constexpr COLOUR_CODE WHITE = 254;
    static constexpr COLOUR_CODE KEY_COLOUR = 234;

    // The colour of an entry as the palette defines it.
    static RgbT getColour(COLOUR_CODE index);
    // The colour of an entry as the window's colour table holds it.
    static RgbT getShownColour(COLOUR_CODE index);
    // The entry whose shown colour is nearest (squared distance; the lower
    // index on a tie). Entry 255 is never chosen: black is entry 0.
    static COLOUR_CODE nearest(const RgbT& colour);
    // 256 BMP colour-table entries (blue, green, red, 0) of the shown colours.
    static void fillColourTable(std::uint8_t table[4 * COUNT]);
};
