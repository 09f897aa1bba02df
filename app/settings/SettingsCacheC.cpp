/*
 * Keeps one lazily built record of menu and search state, and copies remembered texts into fixed,
 * zero-terminated buffers.
 */
#include "app/settings/SettingsCacheC.h"

#include <cstring>
#include <new>

SettingsCacheC* SettingsCacheC::s_instance = nullptr;

SettingsCacheC* SettingsCacheC::instance()
{
    // The nothrow new yields null when memory is out, so callers must test the result.
    if (s_instance == nullptr)
        s_instance = new (std::nothrow) SettingsCacheC();
    return s_instance;
}

void SettingsCacheC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void SettingsCacheC::clearRememberedPointId()
{
    std::memset(m_rememberedSearchText, 0, sizeof m_rememberedSearchText);
}

namespace
{
// Null leaves the buffer empty. Counting stops at 17 of the 18 bytes, so a 20-character text keeps
// 17 characters and a final zero.
void settingsCacheCopyText(char (&to)[SettingsCacheC::SEARCH_TEXT_SIZE], const char* text)
{
    std::memset(to, 0, sizeof to);
    if (text == nullptr)
        return;
    std::size_t length = 0;
    while (length + 1 < sizeof to && text[length] != 0)
        ++length;
    std::memcpy(to, text, length);
}
} // namespace

void SettingsCacheC::setRememberedSearchText(const char* text)
{
    settingsCacheCopyText(m_rememberedSearchText, text);
}

void SettingsCacheC::setRememberedSearchJob(const char* name)
{
    settingsCacheCopyText(m_rememberedSearchJob, name);
}
