#pragma once
#include <cstdint>

#include "app/framework/PackageC.h"

// Id of a text in the texts package of the loaded language file.
using TEXT_ID = std::int16_t;

// The user interface's view of the loaded language file: one package image
// whose nested packages hold the layouts, texts, fonts and language
// information. The image is owned by whoever loaded it.
class UiResourcesC
{
public:
    // The shared instance, created empty on first request.
    static UiResourcesC* getInstance();

    UiResourcesC();
    ~UiResourcesC();
    UiResourcesC(const UiResourcesC&) = delete;
    UiResourcesC& operator=(const UiResourcesC&) = delete;

    // Re-attaches the views to an image of length bytes; a missing or
    // malformed item leaves its view detached.
    void attach(std::uint8_t* image, std::uint32_t length);

    // Start of the text item of id, or null.
    const std::uint8_t* getText(TEXT_ID id) const;
    // The same with the item's length in bytes, so readers stay inside it.
    bool getText(TEXT_ID id, const std::uint8_t*& data, std::uint32_t& length) const;

private:
    static UiResourcesC* s_instance;

    std::uint8_t* m_image;
    std::uint32_t m_imageLength;
    PackageC m_root;
    PackageC m_texts;
};
