#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Frames and pictures as PNG files: 8-bit palette images whose pixel values
// are the instrument's colour codes and whose palette is the one the window
// shows, so a PNG both looks right and compares code by code.
class FramePngC
{
public:
    // w x h colour codes, row by row.
    static bool write(const std::string& path, const std::uint8_t* codes, int width, int height);
    // Reads a palette PNG of 8 bits per pixel back into its codes.
    static bool read(const std::string& path, std::vector<std::uint8_t>& codes, int& width, int& height);

    // The codes of a frame, row by row, from each frame layout: row by row
    // (a copy), column by column from the bottom pixel up, or one bit per
    // pixel (ink black, paper white).
    static std::vector<std::uint8_t> fromRowFrame(const std::uint8_t* frame, int width, int height);
    static std::vector<std::uint8_t> fromColumnFrame(const std::uint8_t* frame, int width, int height);
    static std::vector<std::uint8_t> fromMonoFrame(const std::uint8_t* frame, int width, int height);
};
