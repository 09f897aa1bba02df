/*
 * Builds small bitmap files for the graphics tests, moves bytes to and from host files, and
 * compares drawn frames with reference pictures. A frame is first turned by frameCodes() into one
 * colour code per pixel, whatever its layout, and compareGolden() then checks these codes against
 * a PNG file. The comparison reports through its return text, where an empty string means success.
 * An environment variable switches it from comparing to rewriting the references.
 */
#include "GraphicsTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/FramePngC.h"
#include "support/ReadWhole.h"
#include "app/graphics/CDib.h"
#include "app/graphics/ColourPaletteC.h"
#include "app/graphics/QuillDcC.h"

namespace gfx
{

std::vector<std::uint8_t> makeBmp(int width, int height, int bits, const std::vector<std::uint8_t>& topFirst,
                                  bool topDown)
{
    // A negative height marks a file whose first stored row is the top one.
    CDib dib(SizeT(width, topDown ? -height : height), std::uint16_t(bits));
    dib.makeImage();
    std::uint8_t* table = dib.getColourTable();
    if (bits == 8) {
        dib.useInstrumentPalette();
    } else {
        for (std::uint32_t i = 0; i < dib.getColourCount(); ++i) {
            // With 1 bit, index 0 takes the colour of code 0 and index 1 that of code 254; with 4
            // bits the index is the code itself.
            const RgbT c = bits == 1 ? ColourPaletteC::getShownColour(i == 0 ? 0 : 254)
                                     : ColourPaletteC::getShownColour(COLOUR_CODE(i));
            // Table entries are four bytes each, in the order blue, green, red.
            table[4 * i] = c.blue;
            table[4 * i + 1] = c.green;
            table[4 * i + 2] = c.red;
        }
    }
    const std::uint32_t stride = dib.getRowStride();
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first: with a height of 3, row 0 goes to file row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        std::uint8_t* row = dib.getImage() + std::size_t(fileRow) * stride;
        for (int x = 0; x < width; ++x) {
            // Narrow pixels are ORed in from the high end of the byte, so the image must start
            // zeroed. At 4 bits, x = 3 is the low half of byte 1; at 1 bit, x = 10 sets 0x20 in
            // byte 1.
            const std::uint8_t v = topFirst[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (bits == 8)
                row[x] = v;
            else if (bits == 4)
                row[x / 2] |= std::uint8_t((v & 0x0F) << (x % 2 == 0 ? 4 : 0));
            else if (v != 0)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
    }
    std::vector<std::uint8_t> out;
    dib.write(out, true);
    return out;
}

void writeHostFile(const std::string& hostPath, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> readHostFile(const std::string& hostPath)
{
    return readWhole<std::vector<std::uint8_t>>(hostPath);
}

std::vector<std::uint8_t> frameCodes(const QuillDcC& dc, bool mono, bool columns)
{
    const SizeT s = dc.getSize();
    const std::uint8_t* frame = dc.getFrameBuffer();
    // Tested first, so columns has no effect on a monochrome frame.
    if (mono)
        return FramePngC::fromMonoFrame(frame, s.width, s.height);
    if (columns)
        return FramePngC::fromColumnFrame(frame, s.width, s.height);
    return FramePngC::fromRowFrame(frame, s.width, s.height);
}

std::string compareGolden(const std::string& name, const std::vector<std::uint8_t>& codes, int width, int height)
{
    const std::string path = std::string(ORLA_SOURCE_DIR) + "/tests/app/graphics/golden/" + name + ".png";
    const char* update = std::getenv("ORLA_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites. Nothing is compared in that case, and the result is a
    // success unless writing fails.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        return FramePngC::write(path, codes.data(), width, height) ? std::string() : "cannot write " + path;
    }
    std::vector<std::uint8_t> expected;
    int w = 0;
    int h = 0;
    if (!FramePngC::read(path, expected, w, h))
        return "cannot read " + path + " (ORLA_UPDATE_GOLDEN=1 writes it)";
    if (w != width || h != height)
        return "size differs from " + path;
    int differing = 0;
    std::string first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Codes lie row by row: (10, 2) at a width of 320 is index 650. The caller has to
            // supply width * height codes.
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (codes[i] == expected[i])
                continue;
            // Every difference is counted, but only the first is described.
            if (differing++ == 0)
                first = "first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                        std::to_string(codes[i]) + " instead of " + std::to_string(expected[i]);
        }
    if (differing == 0)
        return std::string();
    // Leave the frame beside the build for a look.
    const std::string actual = std::string(ORLA_BINARY_DIR) + "/golden-actual-" + name + ".png";
    FramePngC::write(actual, codes.data(), width, height);
    return std::to_string(differing) + " pixels differ from " + path + ", " + first + "; frame in " + actual;
}

} // namespace gfx
