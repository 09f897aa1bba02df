#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/framework/QelmExport.h"
#include "app/graphics/SizeT.h"

// A device-independent bitmap: a 40-byte BMP information header with its
// colour table, and the pixel data. Read from and written to the bytes of a
// .bmp file; the starter mirrors the frame through one, the tools write the
// instrument's pictures with it. No window-system objects here.
class QELM_API CDib
{
public:
    static constexpr std::uint32_t FILE_HEADER_SIZE = 14;
    static constexpr std::uint32_t INFO_HEADER_SIZE = 40;

    CDib() = default;
    // A new header for (w, h) at bitCount bits (a negative h: rows stored top
    // row first), no compression, colours used = the colour count, the colour
    // table zero-filled; no image yet.
    CDib(const SizeT& size, std::uint16_t bitCount);
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    bool hasHeader() const { return !m_header.empty(); }
    bool hasImage() const { return !m_image.empty(); }
    std::int32_t getWidth() const;
    // Signed: negative for a top-down bitmap.
    std::int32_t getHeight() const;
    std::uint16_t getBitCount() const;
    std::uint32_t getColourCount() const { return m_colourCount; }
    // Bytes of one row: rows are padded to whole 32-bit words.
    std::uint32_t getRowStride() const;
    std::uint32_t getImageSize() const { return m_imageSize; }
    // (width, absolute height), or (0, 0) without a header.
    SizeT getDimensions() const;

    std::uint8_t* getColourTable() { return hasHeader() ? m_header.data() + INFO_HEADER_SIZE : nullptr; }
    const std::uint8_t* getColourTable() const { return hasHeader() ? m_header.data() + INFO_HEADER_SIZE : nullptr; }
    std::uint8_t* getImage() { return m_image.empty() ? nullptr : m_image.data(); }
    const std::uint8_t* getImage() const { return m_image.empty() ? nullptr : m_image.data(); }

    // Allocates the zero-filled image of the header's size; false without a
    // header or with an image already.
    bool makeImage();
    // Fills the colour table from the instrument's palette (8-bit bitmaps).
    bool useInstrumentPalette();

    // Reads a whole .bmp file. False, leaving the bitmap empty, for anything
    // that is not a well-formed uncompressed BMP with a 40-byte header.
    bool read(const std::uint8_t* data, std::size_t length);
    // File header (offset 54 + 4 x colour count), header, colour table, image.
    // The file-size field is 0 unless asked for; the instrument's own loader
    // needs it, so pictures for the instrument are written with it.
    bool write(std::vector<std::uint8_t>& out, bool withFileSize = false) const;

    void empty();

private:
    // Header metrics: colour count, image size; false for a header size
    // other than 40 or a size that does not fit.
    bool computeMetrics();

    std::vector<std::uint8_t> m_header; // info header + colour table
    std::vector<std::uint8_t> m_image;
    std::uint32_t m_colourCount = 0;
    std::uint32_t m_imageSize = 0;
};
