#pragma once
#include <cstdint>

// One package of the upload lists: the name of its first object, the file's
// full path, whether the operator chose it and whether its language becomes
// the current one after the upload.
struct LanguageEntryT
{
    static constexpr unsigned TEXT_UNITS = 256;

    char16_t displayName[TEXT_UNITS] = {};
    char16_t path[TEXT_UNITS] = {};
    std::uint8_t selected = 0;
    std::uint8_t activate = 0;
};
