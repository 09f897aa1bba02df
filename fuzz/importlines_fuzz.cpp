// The import dialogs split the files they read into lines by their bytes:
// any content and any line room gives lines that are the file's bytes in
// order (a line end not kept), each within the room, and an end within as
// many calls as the file has bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/data/transfer/ImportStatusDlgC.h"

namespace
{
// An empty file is a stream of no bytes over a stand-in buffer (the input
// holds none to point at); a stand-in of one NUL byte would be a file that
// holds a NUL, which the wide reader rightly reports.
std::FILE* openBytes(const std::uint8_t* data, std::size_t size)
{
    static std::uint8_t none = 0;
    return ::fmemopen(size > 0 ? const_cast<std::uint8_t*>(data) : &none, size, "r");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the room (2 to 257 bytes); the rest is the file.
    const std::size_t capacity = 2 + data[0];
    const std::uint8_t* text = data + 1;
    const std::size_t length = size - 1;
    std::FILE* file = openBytes(text, length);
    if (file == nullptr)
        return 0;
    std::vector<char> line(capacity + 1, '\x55');
    std::size_t calls = 0;
    for (;;)
    {
        const long before = std::ftell(file);
        const short result = ImportStatusDlgC::readLine(file, line.data(), capacity);
        if (result == ImportStatusDlgC::LINE_END)
            break;
        if (result != ImportStatusDlgC::LINE_READ || ++calls > length + 1)
            __builtin_trap();
        const long after = std::ftell(file);
        const std::size_t kept = std::strlen(line.data());
        if (after <= before || kept >= capacity || line[capacity] != '\x55')
            __builtin_trap();
        // What the line holds is the file's next bytes, up to a NUL in them.
        if (std::memcmp(line.data(), text + before, kept) != 0)
            __builtin_trap();
    }
    std::fclose(file);
    // The wide reader stops as well.
    file = openBytes(text, length);
    if (file == nullptr)
        return 0;
    std::vector<char16_t> wide(capacity, 0);
    bool ended = false;
    bool nul = false;
    for (std::size_t i = 0;
         ImportStatusDlgC::readWideLine(file, wide.data(), capacity, ended, nul) == ImportStatusDlgC::LINE_READ; ++i)
    {
        if (i > length)
            __builtin_trap();
        // A NUL byte is told only where the bytes hold one.
        if (nul && std::memchr(text, 0, length) == nullptr)
            __builtin_trap();
    }
    std::fclose(file);
    return 0;
}
