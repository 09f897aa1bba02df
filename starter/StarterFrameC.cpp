#include "starter/StarterFrameC.h"

#include <png.h>

#include <cstdio>

#include "platform/SharedLibraryC.h"

namespace
{
// libpng is loaded at the first screenshot, not with the program: a start
// that takes none (every normal start) neither maps it nor the compression
// library it brings along, and the loader looks through two libraries fewer.
static_assert(PNG_LIBPNG_VER_SONUM == 16, "the library name below follows png.h");
constexpr const char* PNG_LIBRARY = "libpng16.so.16";

struct PngFunctionsT
{
    decltype(&::png_image_write_to_file) writeToFile = nullptr;
    decltype(&::png_image_free) free = nullptr;
    std::string error; // why they are missing
};

// Never unloaded: a screenshot may be under way while the program's statics
// are destroyed.
plat::SharedLibraryC* g_pngLibrary = nullptr;

// Loaded once for the process; a library that is missing stays missing, each
// screenshot then says why.
const PngFunctionsT& pngFunctions()
{
    static const PngFunctionsT functions = [] {
        PngFunctionsT f;
        auto* library = new plat::SharedLibraryC();
        if (!library->load(PNG_LIBRARY, f.error)) {
            delete library;
            return f;
        }
        g_pngLibrary = library;
        f.writeToFile = reinterpret_cast<decltype(f.writeToFile)>(library->symbol("png_image_write_to_file"));
        f.free = reinterpret_cast<decltype(f.free)>(library->symbol("png_image_free"));
        if (f.writeToFile == nullptr || f.free == nullptr) {
            f.writeToFile = nullptr;
            f.error = std::string(PNG_LIBRARY) + " has no simplified write functions";
        }
        return f;
    }();
    return functions;
}
} // namespace

StarterFrameC::StarterFrameC() : m_frame(FRAME_BYTES, 0), m_dib(SizeT(WIDTH, -HEIGHT), 8)
{
    m_dib.useInstrumentPalette();
    m_dib.makeImage();
}

bool StarterFrameC::mirror()
{
    SizeT size = m_dib.getDimensions();
    if (size.width < WIDTH || size.height < HEIGHT || !m_dib.getImage() || m_dib.getImageSize() < FRAME_BYTES)
        return false;
    // Byte i is pixel (i mod 320, i / 320): the row-by-row frame, unconverted.
    std::copy(m_frame.begin(), m_frame.end(), m_dib.getImage());
    return true;
}

void StarterFrameC::toPixels(int scale, std::vector<std::uint32_t>& pixels) const
{
    const int w = WIDTH * scale;
    pixels.assign(static_cast<std::size_t>(w) * HEIGHT * scale, 0);
    const std::uint8_t* table = m_dib.getColourTable();
    const std::uint8_t* image = m_dib.getImage();
    if (!table || !image)
        return;
    const std::uint32_t stride = m_dib.getRowStride();
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint8_t* entry = table + 4 * image[y * stride + x];
            std::uint32_t rgb = (std::uint32_t(entry[2]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[0];
            for (int dy = 0; dy < scale; ++dy) {
                std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y * scale + dy) * w + x * scale;
                for (int dx = 0; dx < scale; ++dx)
                    row[dx] = rgb;
            }
        }
    }
}

bool StarterFrameC::writePng(const std::string& hostPath, int scale, std::string* error) const
{
    const PngFunctionsT& png = pngFunctions();
    if (png.writeToFile == nullptr) {
        if (error != nullptr)
            *error = png.error;
        return false;
    }
    std::vector<std::uint32_t> pixels;
    toPixels(scale, pixels);
    std::vector<std::uint8_t> rgb(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[3 * i] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(WIDTH * scale);
    image.height = static_cast<png_uint_32>(HEIGHT * scale);
    image.format = PNG_FORMAT_RGB;
    int ok = png.writeToFile(&image, hostPath.c_str(), 0, rgb.data(), 0, nullptr);
    if (ok == 0 && error != nullptr)
        *error = image.message;
    png.free(&image);
    return ok != 0;
}
