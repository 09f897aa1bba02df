// The BMP readers over arbitrary bytes: the DIB reader, the bitmap loader on
// a colour and a monochrome display, and drawing what loaded at the frame's
// edges under the selectors that pick the second image and the key colour.
#include <cstddef>
#include <cstdint>

#include "app/framework/UiServices.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/CDib.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "app/graphics/QuillMonoDcC.h"

namespace
{
bool s_colour = true;
bool colourQuery()
{
    return s_colour;
}

void drawEverywhere(QuillDcC& dc, const BitmapC& bitmap)
{
    const PointT places[] = {{0, 0}, {-5, -3}, {310, 230}, {319, 239}, {-100000, 100}};
    for (int selector : {0, 3, 4, 5}) {
        dc.setColour(selector);
        for (const PointT& p : places)
            dc.drawBitmap(p, &bitmap);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDib dib;
    dib.read(data, size);

    static QuillColorTessmarkDcC* colourDc = nullptr;
    static QuillMonoDcC* monoDc = nullptr;
    if (colourDc == nullptr) {
        setColourDisplayQuery(colourQuery);
        colourDc = new QuillColorTessmarkDcC();
        colourDc->open();
        monoDc = new QuillMonoDcC();
        monoDc->open();
    }
    s_colour = true;
    setColourDisplayQuery(colourQuery);
    BitmapC colour;
    if (colour.loadBytes(data, size)) {
        colour.setSecondPixels(colour.getPixels());
        colour.setSecondSize(colour.getSize());
        drawEverywhere(*colourDc, colour);
        colour.setSecondPixels(nullptr);
    }
    s_colour = false;
    setColourDisplayQuery(colourQuery);
    BitmapC mono;
    if (mono.loadBytes(data, size))
        drawEverywhere(*monoDc, mono);
    return 0;
}
