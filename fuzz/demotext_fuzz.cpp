// The demo slide show's text reader over arbitrary bytes (a text file from a
// USB stick), and its picture check.
#include <cstddef>
#include <cstdint>

#include "app/graphics/BitmapC.h"
#include "app/menus/DemoFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = parseDemoText(data, size);
    if (text.size() > DEMO_TEXT_MAX)
        __builtin_trap();
    std::size_t line = 0;
    for (char c : text)
    {
        line = c == '\n' ? 0 : line + 1;
        if (line > DEMO_TEXT_LINE_SHOWN)
            __builtin_trap();
    }
    BitmapC colour;
    loadDemoPictureBytes(data, size, true, colour);
    BitmapC mono;
    loadDemoPictureBytes(data, size, false, mono);
    return 0;
}
