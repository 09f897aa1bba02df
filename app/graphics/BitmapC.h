#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/framework/QelmExport.h"
#include "app/graphics/SizeT.h"

// A bitmap record: flag, tag, two images and the headers of the file read.
// A bitmap loaded from a .bmp file owns its pixels (rows bottom row first,
// each padded to 4 bytes) and frees them; one made over borrowed memory
// (a font glyph, the frame of a display context) never does, and is drawn
// as a one-bit glyph. The second image is the "_f" companion of a file.
// On a colour display the companion is read when it is first asked for
// (its pixels, its size, the headers, a copy, a setter): every picture is
// kept as 8 bits a pixel there, so until then the record reads the same, and
// the start does not look for the twenty-odd companions that do not exist.
class QELM_API BitmapC
{
public:
    static constexpr std::uint32_t MAX_NAME = 255;

    BitmapC();
    // Over borrowed memory: flag clear, pixels not owned.
    BitmapC(const SizeT& size, const std::uint8_t* pixels, std::uint16_t tag);
    // Loads name into the first image and, when that worked, its "_f"
    // companion (name before its first '.', "_f", the rest) into the second
    // (on a colour display at its first use).
    BitmapC(const char* name, std::uint16_t tag);
    // Tag, sizes, flag and headers; the copy has no pixels.
    BitmapC(const BitmapC& other);
    BitmapC& operator=(const BitmapC&) = delete;
    ~BitmapC();

    bool isLoadedFromFile() const { return m_loaded; }
    std::uint16_t getTag() const { return m_tag; }
    const SizeT& getSize() const { return m_size; }
    const SizeT& getSecondSize() const
    {
        loadCompanion();
        return m_size2;
    }
    // From the information header: 0 for a bitmap not read from a file.
    std::uint16_t getBitsPerPixel() const;
    const std::uint8_t* getPixels() const { return m_pixels; }
    const std::uint8_t* getSecondPixels() const
    {
        loadCompanion();
        return m_pixels2;
    }
    // Each setter answers the previous value. Moving the pixel pointer never
    // changes what the bitmap frees: the buffer it read.
    std::uint16_t setTag(std::uint16_t tag);
    SizeT setSize(const SizeT& size);
    SizeT setSecondSize(const SizeT& size);
    const std::uint8_t* setPixels(const std::uint8_t* pixels);
    const std::uint8_t* setSecondPixels(const std::uint8_t* pixels);

    // Reads a file (8-bit name of the instrument's tree) into the first
    // image; sets the flag on success.
    bool loadFile(const char* name);
    // The same from the bytes of a .bmp file already in memory.
    bool loadBytes(const std::uint8_t* data, std::size_t length);

    // Combine every byte of the first image (see getByteSize) with a value.
    // Only for pixels that may be written: file pixels or a writable frame.
    void orBytes(std::uint8_t value);
    void andBytes(std::uint8_t value);
    void xorBytes(std::uint8_t value);
    // width x height / 8 on a monochrome display; on a colour display
    // height x bits x width / 8 for a file bitmap, width x height otherwise.
    std::uint32_t getByteSize() const;

    // Both images share one header copy: the last file read wins.
    const std::uint8_t* getFileHeader() const
    {
        loadCompanion();
        return m_fileHeader;
    }
    const std::uint8_t* getInfoHeader() const
    {
        loadCompanion();
        return m_infoHeader;
    }

private:
    bool loadInto(const char* name, bool second, bool colour);
    bool decodeInto(const std::vector<std::uint8_t>& file, bool second, bool colour);
    // Reads the companion still to come, once; a no-op otherwise.
    void loadCompanion() const
    {
        if (m_companionPending.load(std::memory_order_acquire))
            loadCompanionNow();
    }
    void loadCompanionNow() const;

    bool m_loaded;
    std::uint16_t m_tag;
    SizeT m_size;
    SizeT m_size2;
    std::uint8_t* m_pixels;
    std::uint8_t* m_pixels2;
    std::uint8_t* m_owned;  // the buffer read into the first image
    std::uint8_t* m_owned2; // the buffer of the second image
    std::uint8_t m_fileHeader[14];
    std::uint8_t m_infoHeader[40];
    // The companion not read yet (its name; only ever for a colour display):
    // drawing threads may ask at once, so it is read under the flag.
    mutable std::atomic<bool> m_companionPending{false};
    std::string m_companion;
    mutable std::once_flag m_companionOnce;
};
