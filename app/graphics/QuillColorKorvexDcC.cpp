/*
 * Maps a pixel to its byte: with height 240, (2, 0) gives 719.
 */
#include "app/graphics/QuillColorKorvexDcC.h"

std::size_t QuillColorKorvexDcC::pixelIndex(std::int32_t x, std::int32_t y) const
{
    return std::size_t(x) * std::size_t(m_height) + std::size_t(m_height - 1 - y);
}
