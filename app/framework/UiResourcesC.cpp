/*
 * Gives access to the parts of one language image through nested package views. attach() opens the
 * root package first and then the layout, text, font and information views from it; the getters
 * look items up by key in those views and hand out pointers into the image. The generation counter
 * tells holders of such pointers that they have gone stale. Call isValid() after attach(), which
 * reports no failure itself.
 */
#include "app/framework/UiResourcesC.h"

#include "app/framework/UiServices.h"
#include "app/graphics/Ansi16x9FntC.h"

UiResourcesC* UiResourcesC::s_instance = nullptr;
std::atomic<std::uint32_t> UiResourcesC::s_generation{0};

UiResourcesC* UiResourcesC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new UiResourcesC();
    return s_instance;
}

bool UiResourcesC::hasInstance()
{
    return s_instance != nullptr;
}

void UiResourcesC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
    // The count moves even when there was no instance to delete. The release half of this step
    // pairs with the acquire load in textGeneration().
    s_generation.fetch_add(1, std::memory_order_acq_rel);
}

UiResourcesC::UiResourcesC() : m_image(nullptr), m_imageLength(0)
{
}

UiResourcesC::~UiResourcesC()
{
    detachAll();
}

void UiResourcesC::detachAll()
{
    m_root.detach();
    m_layouts.detach();
    m_texts.detach();
    m_fonts.detach();
    m_info.detach();
}

void UiResourcesC::attach(std::uint8_t* image, std::uint32_t length)
{
    // The old views go first, so that the early return below leaves none of them on the previous
    // image.
    detachAll();
    s_generation.fetch_add(1, std::memory_order_acq_rel);
    // Image and length are recorded even if the root can't be attached; isValid() therefore checks
    // the root as well.
    m_image = image;
    m_imageLength = length;
    if (image == nullptr || m_root.attach(image, length) != 0)
        return;
    m_layouts.attachItem(m_root, KEY_LAYOUTS);
    m_texts.attachItem(m_root, KEY_TEXTS);
    const bool colour = uiHasColourDisplay();
    // A colour display tries root key 4 first and falls back to key 3; a monochrome one does the
    // reverse. If neither has data, m_fonts stays detached.
    const std::uint16_t first = colour ? KEY_FONTS_COLOUR : KEY_FONTS_MONO;
    const std::uint16_t second = colour ? KEY_FONTS_MONO : KEY_FONTS_COLOUR;
    if (!attachFonts(m_fonts, first))
        attachFonts(m_fonts, second);
    m_info.attachItem(m_root, KEY_INFO);
}

bool UiResourcesC::isValid() const
{
    if (m_image == nullptr || m_imageLength == 0 || !m_root.isAttached())
        return false;
    // The loop relies on the four keys being consecutive, 1 to 4. The information package, key 5,
    // is not required for a valid image.
    for (std::uint16_t key = KEY_LAYOUTS; key <= KEY_FONTS_COLOUR; ++key) {
        const std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        PackageC item;
        if (!lookupIn(m_root, key, data, length) || length == 0 || item.attachItem(m_root, key) != 0)
            return false;
    }
    return true;
}

bool UiResourcesC::lookupIn(const PackageC& view, std::uint16_t key, const std::uint8_t*& data,
                            std::uint32_t& length)
{
    std::uint8_t* item = nullptr;
    length = 0;
    const int rc = view.lookup(key, item, length);
    // On failure data and length hold whatever the lookup left there, which is why getLayout,
    // getFont and getInfo clear them afterwards.
    data = item;
    return rc == 0 && item != nullptr;
}

bool UiResourcesC::getLayout(std::int16_t dialogId, const std::uint8_t*& data, std::uint32_t& length) const
{
    // The cast maps negative ids to the upper half of the key range: -1 looks up key 65535.
    if (lookupIn(m_layouts, static_cast<std::uint16_t>(dialogId), data, length))
        return true;
    data = nullptr;
    length = 0;
    return false;
}

const std::uint8_t* UiResourcesC::getText(TEXT_ID id) const
{
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    return getText(id, data, length) ? data : nullptr;
}

bool UiResourcesC::getText(TEXT_ID id, const std::uint8_t*& data, std::uint32_t& length) const
{
    // The outputs are not cleared on failure here, so only the return value says whether they
    // count.
    return lookupIn(m_texts, static_cast<std::uint16_t>(id), data, length);
}

unsigned UiResourcesC::getFontCount() const
{
    const unsigned count = m_fonts.getCount();
    // A package of eight fonts reports five; getFontKey then refuses indexes 5 to 7, though
    // getFont still searches the package by key.
    return count < MAX_FONTS ? count : MAX_FONTS;
}

std::int16_t UiResourcesC::getFontKey(unsigned index) const
{
    if (index >= getFontCount())
        return -1;
    std::uint16_t key = 0;
    // Starting from null and 0 means that an item the call doesn't fill in is taken as missing.
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    m_fonts.getPackageItem(static_cast<std::uint16_t>(index), key, data, length);
    if (data == nullptr || length == 0)
        return -1;
    return static_cast<std::int16_t>(key);
}

bool UiResourcesC::getFont(FONT_ID id, const std::uint8_t*& data, std::uint32_t& length) const
{
    if (lookupIn(m_fonts, static_cast<std::uint16_t>(id), data, length))
        return true;
    data = nullptr;
    length = 0;
    return false;
}

bool UiResourcesC::getBuiltinFont(FONT_ID id, FontC*& font)
{
    if (id != BUILTIN_FONT_ID) {
        font = nullptr;
        return false;
    }
    font = Ansi16x9FntC::getInstance();
    return true;
}

void UiResourcesC::getInfo(std::uint16_t key, const std::uint8_t*& data, std::uint32_t& length) const
{
    if (m_info.isEmpty()) {
        data = nullptr;
        return;
    }
    if (!lookupIn(m_info, key, data, length)) {
        data = nullptr;
        length = 0;
    }
}

void UiResourcesC::getLanguageName(const std::uint8_t*& data, std::uint32_t& length) const
{
    getInfo(INFO_NAME, data, length);
}

void UiResourcesC::getLanguageVersion(const std::uint8_t*& data, std::uint32_t& length) const
{
    // This is item 2, INFO_FIRMWARE; INFO_VERSION is handed out by getLanguageItem3.
    getInfo(INFO_FIRMWARE, data, length);
}

void UiResourcesC::getLanguageItem3(const std::uint8_t*& data, std::uint32_t& length) const
{
    getInfo(INFO_VERSION, data, length);
}

bool UiResourcesC::attachFonts(PackageC& target, std::uint16_t rootKey)
{
    // A package that attaches but holds no data counts as a failure and is detached again, so
    // attach() can try the other key on the same target.
    if (target.attachItem(m_root, rootKey) == 0 && target.getDataSize() != 0)
        return true;
    target.detach();
    return false;
}
