#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One picture of a contact sheet: an 8-bit .bmp of instrument colour codes or
// a 1-bit one (set bits white, clear bits black), as colour codes.
class SheetPictureC
{
public:
    // False for bytes that are no such .bmp.
    bool read(const std::uint8_t* bytes, std::size_t size);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> codes; // row by row, top first
};
