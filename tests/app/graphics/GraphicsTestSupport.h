#pragma once
// Shared helpers of the graphics tests: pictures written into a fresh
// instrument root, display contexts opened on the built-in font, frames
// compared with reference PNG files.
#include <cstdint>
#include <string>
#include <vector>

#include "app/graphics/PointT.h"
#include "app/graphics/SizeT.h"

class QuillDcC;

namespace gfx
{

// A .bmp file of bits per pixel (1, 4 or 8) from rows of values given top
// row first; written bottom-up unless topDown. 8-bit files carry the
// instrument palette, 1-bit black/white, 4-bit the first 16 palette codes.
std::vector<std::uint8_t> makeBmp(int width, int height, int bits, const std::vector<std::uint8_t>& topFirst,
                                  bool topDown = false);
// Writes bytes to a host path, making its folders.
void writeHostFile(const std::string& hostPath, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readHostFile(const std::string& hostPath);

// The frame of a display context as colour codes row by row (any layout).
std::vector<std::uint8_t> frameCodes(const QuillDcC& dc, bool mono, bool columns);

// Compares codes with tests/app/graphics/golden/<name>.png; with
// ORLA_UPDATE_GOLDEN=1 rewrites the file instead. Returns a message, empty
// when equal.
std::string compareGolden(const std::string& name, const std::vector<std::uint8_t>& codes, int width, int height);

} // namespace gfx

// The display the colour query reports (setColourDisplayQuery(colourQuery));
// each test sets s_colour before it installs the query.
inline bool s_colour = true;
inline bool colourQuery()
{
    return s_colour;
}
