#include "starter/StarterFrameC.h"

#include <png.h>

#include <cstdio>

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

bool StarterFrameC::writePng(const std::string& hostPath, int scale) const
{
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
    int ok = png_image_write_to_file(&image, hostPath.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}
