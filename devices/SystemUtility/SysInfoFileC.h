#pragma once
#include <cstddef>
#include <cstdint>

// "\Internal Memory\Debug\SysInfo.sys": 44 little-endian bytes that tell an
// abnormal shut-down from an orderly one.
//   0  4  orderly marker 0xAA 0xBB 0 0 (zeros once tested)
//   4  16 last-alive time (year, month, day of week, day, hour, minute,
//         second, milliseconds; 16-bit each)
//   20 2  unused
//   22 16 time of the last abnormal shut-down
//   38 2  unused
//   40 4  number of abnormal shut-downs
class SysInfoFileC
{
public:
    static constexpr const char16_t* FOLDER = u"\\Internal Memory\\Debug";
    static constexpr const char16_t* PATH = u"\\Internal Memory\\Debug\\SysInfo.sys";
    static constexpr uint32_t SIZE = 44;

    // Stamps the current local time as last-alive; with orderly also the
    // marker. False when the file cannot be opened or written.
    static bool writePowerInfo(bool orderly);
    // True for an orderly last shut-down or a new file; false for an
    // abnormal one (count then holds the new number) or when the file cannot
    // be opened (count unchanged).
    static bool checkPowerInfo(unsigned long& count);
    // 1 when the file was read (count set; the time formatted into text when
    // count is not 0 and text is given, cut to textSize bytes with the
    // terminator), 0 when it does not exist.
    static short getLastAbnormalShutdownTime(unsigned long& count, char* text, size_t textSize);
    static bool clean();
};
