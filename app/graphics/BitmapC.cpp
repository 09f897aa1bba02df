#include "app/graphics/BitmapC.h"

BitmapC::BitmapC() : m_loaded(false), m_tag(0), m_size(), m_pixels(nullptr)
{
}

BitmapC::BitmapC(const SizeT& size, const std::uint8_t* pixels, std::uint16_t tag)
    : m_loaded(false), m_tag(tag), m_size(size), m_pixels(pixels)
{
}

std::uint16_t BitmapC::setTag(std::uint16_t tag)
{
    const std::uint16_t previous = m_tag;
    m_tag = tag;
    return previous;
}

SizeT BitmapC::setSize(const SizeT& size)
{
    const SizeT previous = m_size;
    m_size = size;
    return previous;
}

const std::uint8_t* BitmapC::setPixels(const std::uint8_t* pixels)
{
    const std::uint8_t* previous = m_pixels;
    m_pixels = pixels;
    return previous;
}
