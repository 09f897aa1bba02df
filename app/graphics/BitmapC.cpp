#include "app/graphics/BitmapC.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/framework/UiServices.h"
#include "app/graphics/ColourPaletteC.h"
#include "platform/FileC.h"
#include "platform/Text.h"

namespace
{

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// The instrument's pictures are small; anything much larger is no picture.
constexpr std::uint64_t MAX_FILE = 16u * 1024u * 1024u;
constexpr std::int64_t BITMAP_MAX_SIDE = 4096;

bool readWholeFile(const char* name, std::vector<std::uint8_t>& data)
{
    plat::FileC file;
    if (file.open(plat::ansiToWide(name), plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return false;
    std::uint64_t size = 0;
    if (file.size(size) != plat::Rc::Ok || size > MAX_FILE)
        return false;
    data.resize(std::size_t(size));
    std::size_t got = 0;
    return size == 0 || (file.read(data.data(), data.size(), got) == plat::Rc::Ok && got == data.size());
}

// Pixel data of a parsed file, laid out as the display context draws it.
struct DecodedT
{
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 0;
};

// Validates the file and returns its pixel array bottom row first (a
// top-down file is turned over), widened to 8 bits per pixel on a colour
// display for 1-bit (1 -> white, 0 -> black) and 4-bit files (through the
// file's colour table to the nearest palette entry). 8-bit values are
// palette indexes and stay as they are.
bool decode(const std::vector<std::uint8_t>& file, bool colour, DecodedT& out)
{
    if (file.size() < 54 || le16(file.data()) != 0x4D42)
        return false;
    const std::uint8_t* info = file.data() + 14;
    const std::uint32_t infoSize = le32(info);
    // Version 4 and 5 headers begin with the same 40 bytes.
    if (infoSize != 40 && infoSize != 108 && infoSize != 124)
        return false;
    const std::int64_t width = std::int32_t(le32(info + 4));
    const std::int64_t signedHeight = std::int32_t(le32(info + 8));
    const std::uint16_t bits = le16(info + 14);
    const std::uint32_t compression = le32(info + 16);
    const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    if (bits > 8 || (bits != 1 && bits != 4 && bits != 8) || compression != 0)
        return false;
    if (width <= 0 || width > BITMAP_MAX_SIDE || height == 0 || height > BITMAP_MAX_SIDE)
        return false;
    const std::uint32_t used = le32(info + 32);
    const std::uint32_t colours = used != 0 ? used : (1u << bits);
    if (colours > 256 || 14 + std::uint64_t(infoSize) + 4ull * colours > file.size())
        return false;
    const std::uint64_t offset = le32(file.data() + 10);
    const std::uint64_t stride = std::uint64_t((width * bits + 31) / 32 * 4);
    if (offset < 14 + std::uint64_t(infoSize) || offset > file.size() || file.size() - offset < stride * height)
        return false;
    const std::uint8_t* src = file.data() + offset;
    const std::uint8_t* table = file.data() + 14 + infoSize;

    const bool widen = colour && bits < 8;
    const std::uint64_t outStride = widen ? std::uint64_t((width + 3) / 4 * 4) : stride;
    std::uint8_t* pixels = new (std::nothrow) std::uint8_t[outStride * height];
    if (pixels == nullptr)
        return false;
    std::uint8_t map[16] = {};
    if (bits == 4)
        for (std::uint32_t i = 0; i < 16; ++i)
            map[i] = i < colours ? ColourPaletteC::nearest(RgbT{table[4 * i + 2], table[4 * i + 1], table[4 * i]}) : 0;
    for (std::int64_t row = 0; row < height; ++row) {
        // Output rows are bottom row first; a top-down file's first row is the top.
        const std::int64_t srcRow = signedHeight < 0 ? height - 1 - row : row;
        const std::uint8_t* s = src + srcRow * stride;
        std::uint8_t* d = pixels + row * outStride;
        if (!widen) {
            std::memcpy(d, s, std::size_t(stride));
            continue;
        }
        std::memset(d, 0, std::size_t(outStride));
        for (std::int64_t x = 0; x < width; ++x) {
            if (bits == 1)
                d[x] = (s[x / 8] >> (7 - x % 8)) & 1 ? ColourPaletteC::WHITE : ColourPaletteC::BLACK;
            else
                d[x] = map[(s[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
        }
    }
    out.pixels = pixels;
    out.width = std::int32_t(width);
    out.height = std::int32_t(height);
    out.bits = widen ? 8 : bits;
    return true;
}

} // namespace

BitmapC::BitmapC()
    : m_loaded(false), m_tag(0), m_size(), m_size2(), m_pixels(nullptr), m_pixels2(nullptr), m_owned(nullptr),
      m_owned2(nullptr), m_fileHeader{}, m_infoHeader{}
{
}

BitmapC::BitmapC(const SizeT& size, const std::uint8_t* pixels, std::uint16_t tag) : BitmapC()
{
    m_tag = tag;
    m_size = size;
    // Borrowed memory: glyph tables are only read; a frame is the caller's
    // writable buffer.
    m_pixels = const_cast<std::uint8_t*>(pixels);
}

BitmapC::BitmapC(const char* name, std::uint16_t tag) : BitmapC()
{
    m_tag = tag;
    const bool colour = uiHasColourDisplay();
    if (name == nullptr || !loadInto(name, false, colour))
        return;
    // The companion: "<part before the first '.'>_f<rest>", cut at 255.
    char companion[MAX_NAME + 1];
    const char* dot = std::strchr(name, '.');
    const int stem = dot != nullptr ? int(dot - name) : int(std::strlen(name));
    std::snprintf(companion, sizeof companion, "%.*s_f%s", stem, name, dot != nullptr ? dot : "");
    m_loaded = true;
    // Where pictures keep their own bit depth (a monochrome display) the
    // header the companion leaves is read at once, as it always was.
    if (!colour) {
        loadInto(companion, true, colour);
        return;
    }
    m_companion = companion;
    m_companionPending.store(true, std::memory_order_release);
}

void BitmapC::loadCompanionNow() const
{
    std::call_once(m_companionOnce, [this] {
        // For the colour display the record was made for; only this once and
        // under the flag, so a const look may fill it in.
        const_cast<BitmapC*>(this)->loadInto(m_companion.c_str(), true, true);
        m_companionPending.store(false, std::memory_order_release);
    });
}

BitmapC::BitmapC(const BitmapC& other) : BitmapC()
{
    other.loadCompanion();
    m_loaded = other.m_loaded;
    m_tag = other.m_tag;
    m_size = other.m_size;
    m_size2 = other.m_size2;
    std::memcpy(m_fileHeader, other.m_fileHeader, sizeof m_fileHeader);
    std::memcpy(m_infoHeader, other.m_infoHeader, sizeof m_infoHeader);
}

BitmapC::~BitmapC()
{
    delete[] m_owned;
    delete[] m_owned2;
}

std::uint16_t BitmapC::getBitsPerPixel() const
{
    return le16(m_infoHeader + 14);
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

SizeT BitmapC::setSecondSize(const SizeT& size)
{
    loadCompanion();
    const SizeT previous = m_size2;
    m_size2 = size;
    return previous;
}

const std::uint8_t* BitmapC::setPixels(const std::uint8_t* pixels)
{
    const std::uint8_t* previous = m_pixels;
    m_pixels = const_cast<std::uint8_t*>(pixels);
    return previous;
}

const std::uint8_t* BitmapC::setSecondPixels(const std::uint8_t* pixels)
{
    loadCompanion();
    const std::uint8_t* previous = m_pixels2;
    m_pixels2 = const_cast<std::uint8_t*>(pixels);
    return previous;
}

bool BitmapC::loadFile(const char* name)
{
    // Files are read in the order they always were: the headers are the last one's.
    loadCompanion();
    if (name == nullptr || !loadInto(name, false, uiHasColourDisplay()))
        return false;
    m_loaded = true;
    return true;
}

bool BitmapC::loadBytes(const std::uint8_t* data, std::size_t length)
{
    loadCompanion();
    if (data == nullptr || length > MAX_FILE)
        return false;
    const std::vector<std::uint8_t> file(data, data + length);
    if (!decodeInto(file, false, uiHasColourDisplay()))
        return false;
    m_loaded = true;
    return true;
}

bool BitmapC::loadInto(const char* name, bool second, bool colour)
{
    std::vector<std::uint8_t> file;
    return readWholeFile(name, file) && decodeInto(file, second, colour);
}

bool BitmapC::decodeInto(const std::vector<std::uint8_t>& file, bool second, bool colour)
{
    DecodedT decoded;
    if (!decode(file, colour, decoded))
        return false;
    // Both images share one header copy: the last file read wins.
    std::memcpy(m_fileHeader, file.data(), sizeof m_fileHeader);
    std::memcpy(m_infoHeader, file.data() + 14, sizeof m_infoHeader);
    // The record describes the pixels as kept: bottom-up, widened bits.
    const std::int32_t h = decoded.height;
    m_infoHeader[8] = std::uint8_t(h);
    m_infoHeader[9] = std::uint8_t(h >> 8);
    m_infoHeader[10] = std::uint8_t(h >> 16);
    m_infoHeader[11] = std::uint8_t(h >> 24);
    m_infoHeader[14] = std::uint8_t(decoded.bits);
    m_infoHeader[15] = 0;
    if (second) {
        delete[] m_owned2;
        m_owned2 = decoded.pixels;
        m_pixels2 = decoded.pixels;
        m_size2 = SizeT(decoded.width, decoded.height);
    } else {
        delete[] m_owned;
        m_owned = decoded.pixels;
        m_pixels = decoded.pixels;
        m_size = SizeT(decoded.width, decoded.height);
    }
    return true;
}

std::uint32_t BitmapC::getByteSize() const
{
    if (m_size.width <= 0 || m_size.height <= 0)
        return 0;
    const std::uint64_t area = std::uint64_t(m_size.width) * std::uint64_t(m_size.height);
    if (!uiHasColourDisplay())
        return std::uint32_t(area / 8);
    if (m_loaded)
        return std::uint32_t(area * getBitsPerPixel() / 8);
    return std::uint32_t(area);
}

void BitmapC::orBytes(std::uint8_t value)
{
    if (m_pixels == nullptr)
        return;
    const std::uint32_t n = getByteSize();
    for (std::uint32_t i = 0; i < n; ++i)
        m_pixels[i] |= value;
}

void BitmapC::andBytes(std::uint8_t value)
{
    if (m_pixels == nullptr)
        return;
    const std::uint32_t n = getByteSize();
    for (std::uint32_t i = 0; i < n; ++i)
        m_pixels[i] &= value;
}

void BitmapC::xorBytes(std::uint8_t value)
{
    if (m_pixels == nullptr)
        return;
    const std::uint32_t n = getByteSize();
    for (std::uint32_t i = 0; i < n; ++i)
        m_pixels[i] ^= value;
}
