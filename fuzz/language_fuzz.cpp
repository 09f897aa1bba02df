// Language files arrive on a USB stick or by upload. The UI resources attach
// their packages, texts, layouts and fonts are read from them, and laytool's
// reader prints them back: all of it must stay inside the image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/UIiStreamC.h"
#include "app/framework/UiResourcesC.h"
#include "app/graphics/LoadableFontC.h"
#include "tools/laytool/LayModel.cpp"
#include "tools/laytool/LayPrinter.cpp"
#include "tools/laytool/LayReader.cpp"

namespace {
volatile std::uint32_t g_sink = 0;

void touch(const std::uint8_t* data, std::uint32_t length)
{
    for (std::uint32_t i = 0; data != nullptr && i < length; ++i)
        g_sink = g_sink + data[i];
}

// Walks a layout stream as the widget factory does: record headers, then the
// fields, until the stream has nothing left that looks like a record.
void walkLayout(const std::uint8_t* data, std::uint32_t length)
{
    UIiStreamC stream(data, length);
    for (int records = 0; records < 400 && stream.peekU16() >= 0; ++records) {
        std::uint16_t value = 0;
        for (int i = 0; i < 4; ++i)
            stream.readU16(value);
        stream.readByte();
        for (int i = 0; i < 3; ++i)
            stream.readByte();
        stream.readU16(value);
        if (stream.good() == 0)
            break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> image(data, data + size);
    UiResourcesC resources;
    resources.attach(image.data(), static_cast<std::uint32_t>(image.size()));
    g_sink = g_sink + (resources.isValid() ? 1 : 0);
    const std::uint8_t* item = nullptr;
    std::uint32_t length = 0;
    resources.getLanguageName(item, length);
    touch(item, item != nullptr ? length : 0);
    resources.getLanguageVersion(item, length);
    touch(item, item != nullptr ? length : 0);
    for (int id = -2; id < 40; ++id) {
        if (resources.getText(static_cast<TEXT_ID>(id), item, length))
            touch(item, length);
        if (resources.getLayout(static_cast<std::int16_t>(id), item, length))
            walkLayout(item, length);
    }
    for (std::int16_t id : {1000, 1100, 9000, 21, 11}) {
        if (resources.getLayout(id, item, length))
            walkLayout(item, length);
    }
    for (unsigned i = 0; i < resources.getFontCount(); ++i) {
        const std::int16_t key = resources.getFontKey(i);
        if (key < 0 || !resources.getFont(key, item, length))
            continue;
        UIiStreamC stream(item, length);
        LoadableFontC font(stream);
        for (std::uint32_t c = 0; c < 300; ++c) {
            const BitmapC* glyph = font.getGlyph(static_cast<std::uint16_t>(c));
            if (glyph != nullptr)
                touch(glyph->getPixels(), glyphBytes(glyph->getSize().width, glyph->getSize().height));
        }
    }
    LanguageT language;
    std::string error;
    if (readLanguage(image, language, error))
        g_sink = g_sink + static_cast<std::uint32_t>(printLanguage(language).size());
    return 0;
}
