#include "app/graphics/Ansi16x9FntC.h"

Ansi16x9FntC* Ansi16x9FntC::getInstance()
{
    // Never freed: a display context draws with it up to its last frame,
    // which may come after the main object has shut down.
    static Ansi16x9FntC* const s_instance = new Ansi16x9FntC();
    return s_instance;
}

bool Ansi16x9FntC::isBuiltin(const FontC* font)
{
    return font != nullptr && font == getInstance();
}

Ansi16x9FntC::Ansi16x9FntC() : m_glyph(SizeT(9, 16), nullptr, 0)
{
    m_cell = SizeT(9, 16);
    m_name.assignNarrow("Basic Latin 16x9");
    m_key = KEY;
    m_flags = 0;
    m_attribute = 1;
}

std::uint32_t Ansi16x9FntC::getCharCount() const
{
    return 256;
}

std::uint16_t Ansi16x9FntC::getFirstChar() const
{
    return 0;
}

std::uint16_t Ansi16x9FntC::getLastChar() const
{
    return 255;
}

bool Ansi16x9FntC::hasGlyph(std::uint16_t code) const
{
    return code <= 255;
}

const BitmapC* Ansi16x9FntC::getGlyph(std::uint16_t code)
{
    if (code > 255)
        return nullptr;
    m_glyph.setPixels(g_ansi16x9Table + 4 + code * GLYPH_SIZE);
    return &m_glyph;
}
