#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Rasterises characters of a scalable font file into one-bit glyphs of a
// fixed cell, in the glyph layout of the instrument: width x bands bytes, the
// byte of column col and band k at k x width + col, row r = bit (r mod 8),
// bit 0 the upper row. Characters the face lacks (and control codes) come
// out blank. Code 0xA2 is the instrument's folder symbol, drawn, not
// taken from the face.
struct RasterRequestT
{
    std::string facePath;
    int pixelSize = 0; // em size in pixels
    int cellWidth = 0;
    int cellHeight = 0;
};

bool rasteriseGlyphs(const RasterRequestT& request, const std::vector<std::uint32_t>& codes,
                     std::map<std::uint32_t, std::vector<std::uint8_t>>& glyphs, std::string& error);
