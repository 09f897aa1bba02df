#include "app/graphics/ColourPaletteC.h"

#include <algorithm>
#include <array>

namespace
{

const RgbT EXTRA_COLOURS[39] = {
    {52, 62, 73},    {61, 76, 93},    {56, 111, 177},  {110, 121, 134}, {207, 102, 35},
    {228, 103, 22},  {40, 228, 5},    {153, 161, 170}, {168, 174, 181}, {182, 186, 190},
    {232, 173, 131}, {246, 182, 47},  {202, 188, 180}, {223, 184, 160}, {192, 195, 198},
    {187, 202, 223}, {214, 201, 194}, {204, 206, 210}, {230, 202, 182}, {206, 210, 212},
    {210, 211, 213}, {212, 214, 218}, {214, 217, 214}, {213, 218, 220}, {232, 213, 199},
    {212, 219, 228}, {218, 218, 218}, {218, 218, 222}, {225, 217, 212}, {218, 222, 222},
    {222, 222, 222}, {225, 226, 227}, {224, 230, 234}, {248, 229, 216}, {233, 234, 233},
    {236, 238, 239}, {239, 243, 249}, {243, 243, 242}, {254, 254, 254},
};

int brightness(const RgbT& c)
{
    return 30 * c.red + 59 * c.green + 11 * c.blue;
}

struct TablesT
{
    std::array<RgbT, 256> defined;
    std::array<RgbT, 256> shown;

    TablesT()
    {
        std::array<RgbT, 255> all;
        std::size_t n = 0;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    all[n++] = RgbT{std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)};
        for (const RgbT& c : EXTRA_COLOURS)
            all[n++] = c;
        std::stable_sort(all.begin(), all.end(),
                         [](const RgbT& a, const RgbT& b) { return brightness(a) < brightness(b); });
        for (std::size_t i = 0; i < all.size(); ++i)
            defined[i] = all[i];
        defined[255] = RgbT{0, 0, 0};
        for (std::size_t i = 0; i < 256; ++i)
            shown[i] = RgbT{std::uint8_t(defined[i].red & 0xF8), std::uint8_t(defined[i].green & 0xF8),
                            std::uint8_t(defined[i].blue & 0xF8)};
        shown[254] = RgbT{255, 255, 255};
    }
};

const TablesT& tables()
{
    static const TablesT s_tables;
    return s_tables;
}

} // namespace

RgbT ColourPaletteC::getColour(COLOUR_CODE index)
{
    return tables().defined[index];
}

RgbT ColourPaletteC::getShownColour(COLOUR_CODE index)
{
    return tables().shown[index];
}

COLOUR_CODE ColourPaletteC::nearest(const RgbT& colour)
{
    const TablesT& t = tables();
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 255; ++i) {
        const long dr = long(t.shown[i].red) - colour.red;
        const long dg = long(t.shown[i].green) - colour.green;
        const long db = long(t.shown[i].blue) - colour.blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return COLOUR_CODE(best);
}

void ColourPaletteC::fillColourTable(std::uint8_t table[4 * COUNT])
{
    for (int i = 0; i < COUNT; ++i) {
        const RgbT c = tables().shown[std::size_t(i)];
        table[4 * i] = c.blue;
        table[4 * i + 1] = c.green;
        table[4 * i + 2] = c.red;
        table[4 * i + 3] = 0;
    }
}
