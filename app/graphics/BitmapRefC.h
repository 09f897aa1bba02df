#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/BitmapC.h"

// A named picture loaded on first use. Kind 1 loads the file with its "_f"
// companion, kind 2 only the file at the path; kind 0 is empty. A failed
// load still gives a bitmap (without pixels), not retried until release.
class QELM_API BitmapRefC
{
public:
    enum KindT : std::int32_t
    {
        KIND_EMPTY = 0,
        KIND_WITH_COMPANION = 1,
        KIND_PATH = 2,
    };

    // Kind 1, tag 0. A null name gives an empty reference.
    explicit BitmapRefC(const char* name);
    // Kind 2: the file alone.
    static BitmapRefC* createForPath(const char* path);
    ~BitmapRefC();
    BitmapRefC(const BitmapRefC&) = delete;
    BitmapRefC& operator=(const BitmapRefC&) = delete;

    // Frees a loaded bitmap; kind 2 with the new path.
    void setPath(const char* path);
    // The bitmap, loaded on the first call; null for kind 0.
    BitmapC* get();
    // Frees the loaded bitmap; the next get loads again.
    void release();

    KindT getKind() const { return m_kind; }
    const char* getName() const { return m_name; }
    bool isLoaded() const { return m_bitmap != nullptr; }

    // The bitmap's getters and setters, through get().
    bool isLoadedFromFile();
    std::uint16_t getTag();
    SizeT getSize();
    SizeT getSecondSize();
    std::uint16_t getBitsPerPixel();
    const std::uint8_t* getPixels();
    const std::uint8_t* getSecondPixels();
    std::uint16_t setTag(std::uint16_t tag);
    SizeT setSize(const SizeT& size);
    SizeT setSecondSize(const SizeT& size);
    const std::uint8_t* setPixels(const std::uint8_t* pixels);
    const std::uint8_t* setSecondPixels(const std::uint8_t* pixels);

private:
    BitmapRefC();
    void storeName(const char* name);

    KindT m_kind;
    BitmapC* m_bitmap;
    char m_name[BitmapC::MAX_NAME + 1];
    std::uint32_t m_tag;
};
