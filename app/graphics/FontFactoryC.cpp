#include "app/graphics/FontFactoryC.h"

#include <new>

#include "app/framework/UIiStreamC.h"
#include "app/graphics/Ansi16x9FntC.h"
#include "app/graphics/LoadableFontC.h"

FontFactoryC* FontFactoryC::s_instance = nullptr;

FontFactoryC* FontFactoryC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new FontFactoryC(UiResourcesC::getInstance());
    return s_instance;
}

void FontFactoryC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

FontFactoryC::FontFactoryC(UiResourcesC* resources)
    : m_resources(resources),
      m_usesShared(resources != nullptr && UiResourcesC::hasInstance() && resources == UiResourcesC::getInstance())
{
}

UiResourcesC* FontFactoryC::resources() const
{
    // The shared resources may have been replaced since this factory was
    // made (library unload deletes both); ask for the current ones.
    if (!m_usesShared)
        return m_resources;
    return UiResourcesC::hasInstance() ? UiResourcesC::getInstance() : nullptr;
}

bool FontFactoryC::isReady() const
{
    UiResourcesC* current = resources();
    return current != nullptr && current->isValid();
}

bool FontFactoryC::getFont(FONT_ID key, FontC*& font) const
{
    font = nullptr;
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    UiResourcesC* current = resources();
    if (current != nullptr && current->getFont(key, data, length) && length != 0) {
        UIiStreamC stream(data, length);
        font = new (std::nothrow) LoadableFontC(stream);
        return font != nullptr;
    }
    font = getBuiltinFont(key);
    return font != nullptr;
}

LoadableFontC* FontFactoryC::createFont(UIiStreamC& stream) const
{
    return new (std::nothrow) LoadableFontC(stream);
}

FontC* FontFactoryC::getBuiltinFont(FONT_ID key) const
{
    FontC* font = nullptr;
    UiResourcesC::getBuiltinFont(key, font);
    return font;
}
