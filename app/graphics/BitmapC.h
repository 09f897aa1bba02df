#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/SizeT.h"

// A bitmap record: size, tag and pixels. Here it wraps memory that somebody
// else owns (a font's glyph, re-pointed for every glyph asked for); its
// loaded-from-file flag stays clear, so it never frees those pixels.
class QELM_API BitmapC
{
public:
    BitmapC();
    // Over borrowed memory: flag clear, pixels not owned.
    BitmapC(const SizeT& size, const std::uint8_t* pixels, std::uint16_t tag);
    ~BitmapC() = default;
    BitmapC(const BitmapC&) = delete;
    BitmapC& operator=(const BitmapC&) = delete;

    bool isLoadedFromFile() const { return m_loaded; }
    std::uint16_t getTag() const { return m_tag; }
    const SizeT& getSize() const { return m_size; }
    const std::uint8_t* getPixels() const { return m_pixels; }
    // Each setter answers the previous value.
    std::uint16_t setTag(std::uint16_t tag);
    SizeT setSize(const SizeT& size);
    const std::uint8_t* setPixels(const std::uint8_t* pixels);

private:
    bool m_loaded;
    std::uint16_t m_tag;
    SizeT m_size;
    const std::uint8_t* m_pixels;
};
