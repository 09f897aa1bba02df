// Language files arrive on a USB stick: the information read from a file's
// head (name, firmware and language versions) stays within the file and
// within the caller's buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzRoot.h"
#include "app/framework/LanguageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::put("Internal Memory/System/Fuzz.lay", data, size);
    char name[33];
    std::memset(name, 0x55, sizeof name);
    std::int16_t fw[4] = {};
    std::int16_t major = 0;
    std::int16_t minor = 0;
    readLanguageFileInfo("\\Internal Memory\\System\\Fuzz.lay", name, &fw[0], &fw[1], &fw[2], &fw[3], &major, &minor);
    readLanguageFileInfo("\\Internal Memory\\System\\Fuzz.lay", name, nullptr, nullptr, nullptr, nullptr, &major,
                         &minor);
    readLanguageFileInfo("\\Internal Memory\\System\\Fuzz.lay", nullptr, &fw[0], &fw[1], &fw[2], &fw[3], nullptr,
                         nullptr);
    if (std::memchr(name, 0, sizeof name) == nullptr && name[0] != 0x55)
        __builtin_trap();
    return 0;
}
