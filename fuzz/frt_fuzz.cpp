// Format files come from the stick, the serial line and other instruments:
// any text is read by the FRT reader within its buffers, and every format
// line it accepted prints within the output line buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzRoot.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/CPSEngineQuill.h"
#include "app/exchange/userformat/FormatListC.h"
#include "devices/SPLMgr/TPLMgrC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    static const bool s_pool = TPLMgrC::getInstance()->init();
    (void)s_pool;
    std::vector<char> text(data, data + size);
    text.push_back(FormatListC::END_OF_TEXT);
    FormatListC reader;
    reader.parseFormatText(text.data());
    CFormat& format = CFormat::instance();
    CPSEngineQuill& engine = CPSEngineQuill::instance();
    engine.attach(&format);
    static char s_output[2048];
    for (std::size_t i = 0; i < format.getLineCount(); ++i)
        engine.printLine(format.getLine(i), s_output, sizeof s_output);
    return 0;
}
