/*
 * Converts between PNG files and flat buffers of one colour code per pixel. The public calls open
 * and close the file, while the two local helpers own the libpng structures and turn its errors
 * into false. The frame converters bring other memory layouts into the row order that writing
 * expects, so their result can be passed on or compared with codes read back.
 */
#include "FramePngC.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "app/graphics/ColourPaletteC.h"

namespace
{

bool writeRows(std::FILE* file, png_bytep* rows, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero. Every
    // failure in the calls below thus ends here, where the structures are released.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        // The index is the code itself, so all 256 entries are filled and any byte value in a row
        // has a colour.
        const RgbT c = ColourPaletteC::getShownColour(COLOUR_CODE(i));
        palette[i].red = c.red;
        palette[i].green = c.green;
        palette[i].blue = c.blue;
    }
    png_set_PLTE(png, info, palette, 256);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The outputs are assigned only once the image is known to be an 8-bit palette one; on a libpng
// error or another format they keep their old values.
bool readRows(std::FILE* file, std::vector<std::uint8_t>& codes, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // The identity transform leaves the palette indexes as stored, not expanded to RGB.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    const bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
    if (ok) {
        width = int(png_get_image_width(png, info));
        height = int(png_get_image_height(png, info));
        // These rows belong to the info structure and go with it, so the codes are copied out
        // before the destroy call.
        png_bytepp rows = png_get_rows(png, info);
        codes.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                codes[std::size_t(y) * std::size_t(width) + std::size_t(x)] = rows[y][x];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

} // namespace

bool FramePngC::write(const std::string& path, const std::uint8_t* codes, int width, int height)
{
    if (codes == nullptr || width <= 0 || height <= 0)
        return false;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // The row pointers refer into the caller's buffer without a copy. The cast is there for
    // libpng's non-const row type.
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(codes + std::size_t(y) * std::size_t(width));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = writeRows(file, rows.data(), width, height);
    // Closing comes first so that it happens after a failed write too. It also flushes, so data
    // that could not be written out at that point makes the result false.
    return std::fclose(file) == 0 && ok;
}

bool FramePngC::read(const std::string& path, std::vector<std::uint8_t>& codes, int& width, int& height)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const bool ok = readRows(file, codes, width, height);
    std::fclose(file);
    return ok;
}

std::vector<std::uint8_t> FramePngC::fromRowFrame(const std::uint8_t* frame, int width, int height)
{
    return std::vector<std::uint8_t>(frame, frame + std::size_t(width) * std::size_t(height));
}

// Each column takes height bytes, bottom pixel first. With width 2 and height 3, the top right
// pixel (x = 1, y = 0) comes from 1 * 3 + 2 = 5, the last byte, and the bottom left one from byte
// 0.
std::vector<std::uint8_t> FramePngC::fromColumnFrame(const std::uint8_t* frame, int width, int height)
{
    std::vector<std::uint8_t> codes(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            codes[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                frame[std::size_t(x) * std::size_t(height) + std::size_t(height - 1 - y)];
    return codes;
}

std::vector<std::uint8_t> FramePngC::fromMonoFrame(const std::uint8_t* frame, int width, int height)
{
    // Pixel i is bit i % 8 of byte i / 8: the bits run on across the rows.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<std::uint8_t> codes(count);
    std::uint8_t* out = codes.data();
    for (std::size_t i = 0; i < count; i += 8) {
        const std::uint8_t byte = frame[i / 8];
        // The last byte may be used in part: for 10 pixels the second round starts at i = 8 and
        // takes 2 bits, which keeps the writes inside the buffer.
        const std::size_t n = count - i < 8 ? count - i : 8;
        for (std::size_t b = 0; b < n; ++b)
            out[i + b] = ((byte >> b) & 1) != 0 ? ColourPaletteC::BLACK : ColourPaletteC::WHITE;
    }
    return codes;
}
