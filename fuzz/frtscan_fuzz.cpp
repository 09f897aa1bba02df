// Point lines arrive on the serial line in pieces of any size: any text,
// cut where the input says, is scanned by a fixed user format's kind-2
// lines within the scan buffer, storing only into the temporary pool.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRoot.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/exchange/userformat/FormatListC.h"
#include "devices/SPLMgr/TPLMgrC.h"

namespace
{
// A start line (which holds no fields), and body lines of every conversion
// the scan knows.
// Field width 4: the instrument line names no instrument of this make.
const char* const FRTSCAN_FORMAT = "@t:FRT\n@i:zzzz-no-such\n\n\n\n\n\n\n%N Scan\n\n"
                                   "$2414000\"H\x12\"\n"
                                   "$2114000\"%s,%f,%f,%f\x12\"01100000011008000000810080000008200800000083\n"
                                   "$2114000\"%5d;%o;%x;%2c;%i;%e\t%g\x12\"0040000009000300000091001000000920120000009300000000094"
                                   "0080000009500800000096\n"
                                   "$2114000\"%%%3s%%\x14\x12\"01100000012\n"
                                   "\x1A";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    static const bool s_pool = TPLMgrC::getInstance()->init();
    (void)s_pool;
    static const bool s_format = [] {
        FormatListC reader;
        return reader.parseFormatText(FRTSCAN_FORMAT) && CFormat::instance().getLineCount() == 4;
    }();
    if (!s_format)
        std::abort();
    if (size == 0)
        return 0;
    CPSEngineQuill& engine = CPSEngineQuill::instance();
    engine.startScan(&CFormat::instance(), 14);
    // The first byte picks the size of the pieces.
    const std::size_t piece = 1 + data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t at = 0; at < text.size(); at += piece)
        engine.scanText(text.substr(at, piece).c_str());
    engine.scanText(nullptr);
    return 0;
}
