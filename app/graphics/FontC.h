#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/QelmExport.h"
#include "app/graphics/SizeT.h"

class BitmapC;

// A font: for a 16-bit character code, a one-bit glyph of a fixed cell.
// Glyph layout: width x ceil(height / 8) bytes; the byte of column col and
// band k (rows 8k..8k+7) is at k x width + col, row r is bit (r mod 8), bit 0
// the upper row; a set bit is ink.
class QELM_API FontC
{
public:
    // Flags bit 0: the glyph table holds every code from first to last.
    static constexpr std::uint16_t FLAG_DENSE = 0x0001;

    FontC();
    virtual ~FontC() = default;
    FontC(const FontC&) = delete;
    FontC& operator=(const FontC&) = delete;

    virtual std::uint32_t getCharCount() const = 0;
    virtual std::uint16_t getFirstChar() const = 0;
    virtual std::uint16_t getLastChar() const = 0;
    virtual bool hasGlyph(std::uint16_t code) const = 0;
    // The glyph of code in a bitmap shared by the font and re-pointed on
    // every call: valid until the next getGlyph on the same font.
    virtual const BitmapC* getGlyph(std::uint16_t code) = 0;

    const SizeT& getCellSize() const { return m_cell; }
    const FixStringT& getName() const { return m_name; }
    std::uint16_t getKey() const { return m_key; }
    std::uint16_t getFlags() const { return m_flags; }
    std::uint16_t getAttribute() const { return m_attribute; }

protected:
    SizeT m_cell;
    FixStringT m_name;
    std::uint16_t m_key;
    std::uint16_t m_flags;
    std::uint16_t m_attribute;
};

// Bytes of one glyph bitmap of a cell: width x ((height - 1) / 8 + 1).
QELM_API std::uint32_t glyphBytes(std::int32_t width, std::int32_t height);
