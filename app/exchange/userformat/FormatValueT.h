#pragma once
#include <cstdint>

// One value between the value source and the conversion or scan engine:
// kind says which member holds it (0: the kind that was asked for).
struct FormatValueT
{
    std::uint8_t kind = 0;
    double number = 0.0;
    std::int64_t integer = 0;
    // Owned by the source; valid until its next call.
    const char* text = nullptr;
    char character = '\0';
};
