// SysInfo.sys tells an abnormal shut-down from an orderly one: any content
// (or length) is read within bounds and its time fits the caller's buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzRoot.h"
#include "devices/SystemUtility/SysInfoFileC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::put("Internal Memory/Debug/SysInfo.sys", data, size);
    char text[24];
    std::memset(text, 0x55, sizeof text);
    unsigned long count = 0;
    SysInfoFileC::getLastAbnormalShutdownTime(count, text, size > 0 ? data[0] % sizeof text : sizeof text);
    SysInfoFileC::checkPowerInfo(count);
    SysInfoFileC::writePowerInfo(size % 2 == 0);
    SysInfoFileC::getLastAbnormalShutdownTime(count, text, sizeof text);
    if (text[sizeof text - 1] != 0x55 && std::memchr(text, 0, sizeof text) == nullptr)
        __builtin_trap();
    return 0;
}
