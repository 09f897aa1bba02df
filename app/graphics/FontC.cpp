#include "app/graphics/FontC.h"

FontC::FontC() : m_cell(), m_name(), m_key(0), m_flags(0), m_attribute(0)
{
}

std::uint32_t glyphBytes(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>((height - 1) / 8 + 1);
}
