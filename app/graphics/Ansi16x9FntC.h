#pragma once
#include <cstdint>

#include "app/graphics/BitmapC.h"
#include "app/graphics/FontC.h"

// The glyph table of the built-in font, generated at build time from a free
// font of the distribution: first code and glyph size as big-endian 16-bit
// values, then 256 glyphs of 18 bytes (9 x 16, two bands), code c at c x 18.
extern const std::uint8_t g_ansi16x9Table[4 + 256 * 18];

// The built-in font "Basic Latin 16x9" (key 10000): stands in when the
// language file brings no font. One object serves the whole process and is
// never deleted (a display context closing its fonts skips it, see
// isBuiltin), so it stays valid until the last frame is drawn.
class QELM_API Ansi16x9FntC : public FontC
{
public:
    static constexpr std::uint16_t KEY = 10000;
    static constexpr std::uint32_t GLYPH_SIZE = 18;

    static Ansi16x9FntC* getInstance();
    static bool isBuiltin(const FontC* font);

    ~Ansi16x9FntC() override = default;

    std::uint32_t getCharCount() const override;
    std::uint16_t getFirstChar() const override;
    std::uint16_t getLastChar() const override;
    bool hasGlyph(std::uint16_t code) const override;
    const BitmapC* getGlyph(std::uint16_t code) override;

private:
    Ansi16x9FntC();

    BitmapC m_glyph;
};
