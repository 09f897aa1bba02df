/*
 * Finds a pixel's index in row order, widening before it multiplies.
 */
#include "app/graphics/QuillColorTessmarkDcC.h"

std::size_t QuillColorTessmarkDcC::pixelIndex(std::int32_t x, std::int32_t y) const
{
    return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
}
