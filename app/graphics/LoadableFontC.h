#pragma once
#include <cstdint>

#include "app/graphics/BitmapC.h"
#include "app/graphics/FontC.h"

class UIiStreamC;
class UIoStreamC;

// A font read from an "FNT0" font item: a 56-byte big-endian header, then
// glyph records (16-bit code, glyph bitmap) sorted by code. The records are
// read in place in the language file's memory, so the font is valid only
// while that file stays loaded; setGlyphTable makes an owned copy instead.
//
// The records are used only when the header agrees with itself and with the
// item (magic, bytes per glyph of the cell, count that fits the records, all
// records inside the item); any other font has a cell and a name but no
// glyphs, so a damaged file never makes a glyph read leave its data.
class QELM_API LoadableFontC : public FontC
{
public:
    static constexpr std::uint32_t HEADER_SIZE = 56;

    LoadableFontC();
    // Reads the font item through deserialize; an inconsistent item gives a
    // font without glyphs.
    explicit LoadableFontC(UIiStreamC& stream);
    ~LoadableFontC() override;

    std::uint32_t getCharCount() const override;
    std::uint16_t getFirstChar() const override;
    std::uint16_t getLastChar() const override;
    bool hasGlyph(std::uint16_t code) const override;
    const BitmapC* getGlyph(std::uint16_t code) override;

    // A font image in memory whose record codes are in the opposite byte
    // order: copied into owned memory with the codes turned big-endian.
    virtual bool setGlyphTable(const std::uint8_t* image, std::uint32_t length);
    // Header fields in table order, then the records; true when all went out.
    virtual bool serialize(UIoStreamC& stream) const;
    // True when the data are consistent (see the class comment).
    virtual bool deserialize(UIiStreamC& stream);
    // The glyph bitmap of code in the records, or null.
    virtual const std::uint8_t* findGlyphData(std::uint16_t code) const;

    bool hasGlyphData() const { return m_data != nullptr; }
    std::uint32_t getRecordSize() const { return m_recordSize; }

private:
    void clearData();
    bool takeHeader(const std::uint8_t* header, std::uint32_t recordsAvailable);

    std::uint8_t m_header[HEADER_SIZE];
    const std::uint8_t* m_data;
    bool m_ownsData;
    std::uint32_t m_recordSize;
    std::uint32_t m_count;
    std::uint16_t m_first;
    std::uint16_t m_last;
    BitmapC m_glyph;
};
