#include "app/framework/UiResourcesC.h"

namespace {
constexpr std::uint16_t ROOT_KEY_TEXTS = 2;
} // namespace

UiResourcesC* UiResourcesC::s_instance = nullptr;

UiResourcesC* UiResourcesC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new UiResourcesC();
    return s_instance;
}

UiResourcesC::UiResourcesC() : m_image(nullptr), m_imageLength(0)
{
}

UiResourcesC::~UiResourcesC()
{
    m_root.detach();
    m_texts.detach();
}

void UiResourcesC::attach(std::uint8_t* image, std::uint32_t length)
{
    m_root.detach();
    m_texts.detach();
    m_image = image;
    m_imageLength = length;
    if (m_root.attach(image, length) != 0)
        return;
    m_texts.attachItem(m_root, ROOT_KEY_TEXTS);
}

const std::uint8_t* UiResourcesC::getText(TEXT_ID id) const
{
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    return getText(id, data, length) ? data : nullptr;
}

bool UiResourcesC::getText(TEXT_ID id, const std::uint8_t*& data, std::uint32_t& length) const
{
    std::uint8_t* item = nullptr;
    const int rc = m_texts.lookup(static_cast<std::uint16_t>(id), item, length);
    data = item;
    return rc == 0;
}
