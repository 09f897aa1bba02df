// GSI words arrive over the serial line and in files; output templates come
// from format files. Any word is decoded and any template filled within
// bounds of the caller's buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzRoot.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/SPLMgr/TPLMgrC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    if (size == 0)
        return 0;
    static const bool s_pool = TPLMgrC::getInstance()->init();
    (void)s_pool;
    GsiCodecC* codec = GsiCodecC::getInstance();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A word: terminated text of the input.
    // The data field holds 16 characters of a GSI-16 word, sign and terminator.
    unsigned short index = 0;
    std::vector<char> wordData(18);
    double value = 0;
    SPL_UNIT unit = SPL_UNIT_TEXT;
    codec->GSIWordToSystem(text.c_str(), index, wordData.data(), value, unit);
    // A template, into lines of a size the input picks.
    std::vector<char> format(text.begin(), text.end());
    format.push_back(0);
    const unsigned short lineSize = static_cast<unsigned short>(data[0] % 2 == 0 ? 0 : data[0]);
    std::vector<char> line(lineSize != 0 ? lineSize : GsiCodecC::MAX_LINE_SIZE);
    std::vector<char> formatCopy = format;
    codec->scanPrintFormat_GSI8(format.data(), lineSize, line.data());
    codec->scanPrintFormat_GSI16(formatCopy.data(), lineSize, line.data());
    return 0;
}
