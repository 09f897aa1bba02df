// The pool update file patches the system values' user files once, at the
// next start: any content must leave the user files whole (CRC renewed) and
// be read within bounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzPools.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    // Two valid, empty user files and a pending update.
    std::vector<std::uint8_t> image(12800, 0);
    putLe32(image.data() + 12768, poolCrc32(image.data(), 12768));
    fuzzroot::put("Internal Memory/System/SPLUSER1.conf", image.data(), image.size());
    fuzzroot::put("Internal Memory/System/SPLUSER2.conf", image.data(), image.size());
    static const bool s_default = (fuzzroot::put("Windows/SPLDEFAULT.conf", image.data(), image.size()), true);
    (void)s_default;
    fuzzroot::put("Windows/POOLUPDATE.upd", data, size);
    fuzzroot::putFactoryArea(true, true);

    SPLMgrC* spl = SPLMgrC::getInstance();
    if (spl->init())
    {
        char text[18] = {};
        spl->getSysAscii(1100, text, SPLMgrIC::CALLER_INSIDE);
        spl->saveToFile();
    }
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    TPLMgrC::destroy();
    return 0;
}
