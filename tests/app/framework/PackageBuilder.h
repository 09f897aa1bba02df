#pragma once
// Builds package blocks for the tests: header, index table of 8-byte entries,
// data area, all big-endian.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/ByteOrder.h"

struct TestItem
{
    std::uint16_t key;
    std::vector<std::uint8_t> bytes;
};

struct PackageLayout
{
    bool sorted = false;
    std::uint16_t headerSize = 40;
    std::uint8_t keySize = 2;
    std::uint8_t offsetSize = 4;
    std::uint8_t lenSize = 2;
};

inline std::vector<std::uint8_t> buildPackage(const std::vector<TestItem>& items,
                                              const PackageLayout& layout = {})
{
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> index(items.size() * 8);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::uint8_t* e = index.data() + 8 * i;
        writeU16BE(e, items[i].key);
        writeU32BE(e + 2, static_cast<std::uint32_t>(data.size()));
        writeU16BE(e + 6, static_cast<std::uint32_t>(items[i].bytes.size()));
        data.insert(data.end(), items[i].bytes.begin(), items[i].bytes.end());
    }
    std::vector<std::uint8_t> block(layout.headerSize, 0);
    std::memcpy(block.data(), "PCKG", 4);
    writeU16BE(block.data() + 18, layout.sorted ? 1 : 0);
    writeU16BE(block.data() + 20, layout.headerSize);
    writeU32BE(block.data() + 22, static_cast<std::uint32_t>(index.size()));
    writeU32BE(block.data() + 26, static_cast<std::uint32_t>(data.size()));
    writeU16BE(block.data() + 30, static_cast<std::uint32_t>(items.size()));
    block[32] = 8;
    block[33] = layout.keySize;
    block[34] = layout.offsetSize;
    block[35] = layout.lenSize;
    block.insert(block.end(), index.begin(), index.end());
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

// A text item: big-endian 16-bit units and a zero terminator.
inline std::vector<std::uint8_t> textItem(const std::u16string& text, bool terminated = true)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t u : text) {
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
        bytes.push_back(static_cast<std::uint8_t>(u));
    }
    if (terminated) {
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}
