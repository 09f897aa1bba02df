#pragma once
#include <atomic>
#include <cstdint>

#include "app/framework/PackageC.h"
#include "app/framework/QelmExport.h"

// Id of a text in the texts package of the loaded language file.
using TEXT_ID = std::int16_t;
// Key of a font item of the language file; 10000 is the built-in font.
using FONT_ID = std::int16_t;

class FontC;

// The user interface's view of the loaded language file: one package image
// whose nested packages hold the layouts, texts, fonts and language
// information. The image is owned by whoever loaded it (the language
// manager); every view and every item handed out lies inside it.
class QELM_API UiResourcesC
{
public:
    // Root keys of a language file.
    static constexpr std::uint16_t KEY_LAYOUTS = 1;
    static constexpr std::uint16_t KEY_TEXTS = 2;
    static constexpr std::uint16_t KEY_FONTS_MONO = 3;
    static constexpr std::uint16_t KEY_FONTS_COLOUR = 4;
    static constexpr std::uint16_t KEY_INFO = 5;
    // Keys of the information package.
    static constexpr std::uint16_t INFO_NAME = 1;
    static constexpr std::uint16_t INFO_FIRMWARE = 2;
    static constexpr std::uint16_t INFO_VERSION = 3;
    static constexpr FONT_ID BUILTIN_FONT_ID = 10000;
    static constexpr unsigned MAX_FONTS = 5;

    // The shared instance, created empty on first request.
    static UiResourcesC* getInstance();
    // True while the shared instance exists (it is not created by asking).
    static bool hasInstance();
    // Deletes the shared instance (library unload).
    static void destroyInstance();
    // Moves on with every attach and every deletion of the shared instance:
    // whoever keeps texts looked up here keeps them while it stands still.
    static std::uint32_t textGeneration() { return s_generation.load(std::memory_order_acquire); }

    UiResourcesC();
    ~UiResourcesC();
    UiResourcesC(const UiResourcesC&) = delete;
    UiResourcesC& operator=(const UiResourcesC&) = delete;

    // Re-attaches the views to an image of length bytes; a missing or
    // malformed item leaves its view detached.
    void attach(std::uint8_t* image, std::uint32_t length);
    // Image present and a package whose items 1 to 4 are non-empty packages.
    bool isValid() const;

    bool getLayout(std::int16_t dialogId, const std::uint8_t*& data, std::uint32_t& length) const;
    // Start of the text item of id, or null.
    const std::uint8_t* getText(TEXT_ID id) const;
    // The same with the item's length in bytes, so readers stay inside it.
    bool getText(TEXT_ID id, const std::uint8_t*& data, std::uint32_t& length) const;

    unsigned getFontCount() const;
    // Key of the index-th font item with data, -1 otherwise.
    std::int16_t getFontKey(unsigned index) const;
    bool getFont(FONT_ID id, const std::uint8_t*& data, std::uint32_t& length) const;
    // The built-in font for id 10000.
    static bool getBuiltinFont(FONT_ID id, FontC*& font);

    // Information items 1, 2, 3: null and 0 when the item is missing; with no
    // information package at all the length is left alone.
    void getLanguageName(const std::uint8_t*& data, std::uint32_t& length) const;
    void getLanguageVersion(const std::uint8_t*& data, std::uint32_t& length) const;
    void getLanguageItem3(const std::uint8_t*& data, std::uint32_t& length) const;

    // Attaches target to the root item of rootKey when it is a package with
    // data; otherwise detaches target and answers false.
    bool attachFonts(PackageC& target, std::uint16_t rootKey);

    const std::uint8_t* getImage() const { return m_image; }
    std::uint32_t getImageLength() const { return m_imageLength; }

private:
    static bool lookupIn(const PackageC& view, std::uint16_t key, const std::uint8_t*& data,
                         std::uint32_t& length);
    void getInfo(std::uint16_t key, const std::uint8_t*& data, std::uint32_t& length) const;
    void detachAll();

    static UiResourcesC* s_instance;
    static std::atomic<std::uint32_t> s_generation;

    std::uint8_t* m_image;
    std::uint32_t m_imageLength;
    PackageC m_root;
    PackageC m_layouts;
    PackageC m_texts;
    PackageC m_fonts;
    PackageC m_info;
};
