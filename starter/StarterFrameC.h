#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/graphics/CDib.h"

// The frame mirror: the copy of the device services' display memory and the
// 320 x 240, 8-bit, top-down bitmap whose colour table is the instrument's
// palette. Turns the bitmap into host pixels, scaled by a whole factor, for
// the window and for PNG screenshots.
class StarterFrameC
{
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;
    static constexpr int FRAME_BYTES = WIDTH * HEIGHT;

    StarterFrameC();

    // The frame copy, filled by the caller from display memory.
    char* frameCopy() { return reinterpret_cast<char*>(m_frame.data()); }
    // Copies the frame copy into the bitmap's pixels as they are; false when
    // the bitmap is too small (nothing copied).
    bool mirror();
    // The bitmap as 0x00RRGGBB pixels, scale x scale per frame pixel, rows
    // top first.
    void toPixels(int scale, std::vector<std::uint32_t>& pixels) const;
    // Writes the scaled bitmap as an 8-bit RGB PNG; false on any write error
    // (and the reason in error when given), or when libpng cannot be loaded.
    bool writePng(const std::string& hostPath, int scale, std::string* error = nullptr) const;

private:
    std::vector<std::uint8_t> m_frame;
    CDib m_dib;
};
