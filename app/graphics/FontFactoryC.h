#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/framework/UiResourcesC.h"

class FontC;
class LoadableFontC;
class UIiStreamC;

// Turns font keys into fonts: the font items of the loaded language file,
// and the built-in font for key 10000 when the file has no such item.
class QELM_API FontFactoryC
{
public:
    static FontFactoryC* getInstance();
    static void destroyInstance();

    explicit FontFactoryC(UiResourcesC* resources);
    virtual ~FontFactoryC() = default;
    FontFactoryC(const FontFactoryC&) = delete;
    FontFactoryC& operator=(const FontFactoryC&) = delete;

    // The resources hold a complete language image.
    virtual bool isReady() const;

    // A new LoadableFontC (the caller's) from the item of key; for key 10000
    // without such item the built-in font (the library's). False otherwise.
    bool getFont(FONT_ID key, FontC*& font) const;
    // A new font read from a stream of font data (the caller's).
    LoadableFontC* createFont(UIiStreamC& stream) const;
    // The built-in font for key 10000, null for any other key.
    FontC* getBuiltinFont(FONT_ID key) const;

private:
    UiResourcesC* resources() const;

    static FontFactoryC* s_instance;

    UiResourcesC* m_resources;
    bool m_usesShared;
};
