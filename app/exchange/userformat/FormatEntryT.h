#pragma once
#include <cstdint>

// One entry of the output format list: a built-in format, the system's DXF
// format, a user format file, the placeholder, or the format parsed last.
struct FormatEntryT
{
    static constexpr std::uint16_t UNUSABLE = 0xFFFF;
    static constexpr std::uint16_t KIND_BUILT_IN = 1;
    static constexpr std::uint16_t KIND_USER = 2;
    static constexpr int NAME_SIZE = 17;
    static constexpr int PATH_SIZE = 256;
    static constexpr int DATE_SIZE = 12;

    std::uint16_t loadError = 0;
    char name[NAME_SIZE] = {};
    std::uint16_t kind = 0;
    std::uint16_t content = 0;
    char16_t path[PATH_SIZE] = {};
    std::uint8_t owned = 0;
    char date[DATE_SIZE] = {};
};
