#include "app/graphics/BitmapRefC.h"

#include <cstring>

BitmapRefC::BitmapRefC() : m_kind(KIND_EMPTY), m_bitmap(nullptr), m_name{}, m_tag(0)
{
}

BitmapRefC::BitmapRefC(const char* name) : BitmapRefC()
{
    if (name == nullptr)
        return;
    m_kind = KIND_WITH_COMPANION;
    storeName(name);
}

BitmapRefC* BitmapRefC::createForPath(const char* path)
{
    BitmapRefC* ref = new BitmapRefC();
    ref->setPath(path);
    return ref;
}

BitmapRefC::~BitmapRefC()
{
    delete m_bitmap;
}

void BitmapRefC::storeName(const char* name)
{
    // A longer name is cut.
    std::strncpy(m_name, name != nullptr ? name : "", BitmapC::MAX_NAME);
    m_name[BitmapC::MAX_NAME] = '\0';
}

void BitmapRefC::setPath(const char* path)
{
    release();
    m_kind = KIND_PATH;
    storeName(path);
}

BitmapC* BitmapRefC::get()
{
    if (m_bitmap != nullptr)
        return m_bitmap;
    switch (m_kind) {
    case KIND_WITH_COMPANION:
        m_bitmap = new BitmapC(m_name, std::uint16_t(m_tag));
        break;
    case KIND_PATH:
        m_bitmap = new BitmapC();
        m_bitmap->setTag(std::uint16_t(m_tag));
        m_bitmap->loadFile(m_name);
        break;
    default:
        break;
    }
    return m_bitmap;
}

void BitmapRefC::release()
{
    delete m_bitmap;
    m_bitmap = nullptr;
}

bool BitmapRefC::isLoadedFromFile()
{
    BitmapC* b = get();
    return b != nullptr && b->isLoadedFromFile();
}

std::uint16_t BitmapRefC::getTag()
{
    BitmapC* b = get();
    return b != nullptr ? b->getTag() : 0;
}

SizeT BitmapRefC::getSize()
{
    BitmapC* b = get();
    return b != nullptr ? b->getSize() : SizeT();
}

SizeT BitmapRefC::getSecondSize()
{
    BitmapC* b = get();
    return b != nullptr ? b->getSecondSize() : SizeT();
}

std::uint16_t BitmapRefC::getBitsPerPixel()
{
    BitmapC* b = get();
    return b != nullptr ? b->getBitsPerPixel() : 0;
}

const std::uint8_t* BitmapRefC::getPixels()
{
    BitmapC* b = get();
    return b != nullptr ? b->getPixels() : nullptr;
}

const std::uint8_t* BitmapRefC::getSecondPixels()
{
    BitmapC* b = get();
    return b != nullptr ? b->getSecondPixels() : nullptr;
}

std::uint16_t BitmapRefC::setTag(std::uint16_t tag)
{
    BitmapC* b = get();
    return b != nullptr ? b->setTag(tag) : 0;
}

SizeT BitmapRefC::setSize(const SizeT& size)
{
    BitmapC* b = get();
    return b != nullptr ? b->setSize(size) : SizeT();
}

SizeT BitmapRefC::setSecondSize(const SizeT& size)
{
    BitmapC* b = get();
    return b != nullptr ? b->setSecondSize(size) : SizeT();
}

const std::uint8_t* BitmapRefC::setPixels(const std::uint8_t* pixels)
{
    BitmapC* b = get();
    return b != nullptr ? b->setPixels(pixels) : nullptr;
}

const std::uint8_t* BitmapRefC::setSecondPixels(const std::uint8_t* pixels)
{
    BitmapC* b = get();
    return b != nullptr ? b->setSecondPixels(pixels) : nullptr;
}
