// Pool files are the instrument's settings on its internal memory: user
// files of the status, system-value and factory pools and their read-only
// defaults. A damaged or foreign file must be refused or read within bounds,
// whatever its records hold, and the next save must still work.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzPools.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"

namespace
{
struct PoolT
{
    const char* user1;
    const char* user2;
    const char* def;
    std::size_t size;
    std::size_t tail;
};

const PoolT POOLS[] = {
    {"Internal Memory/System/CPLUSER1.conf", "Internal Memory/System/CPLUSER2.conf", "Windows/CPLDEFAULT.conf", 8008, 8},
    {"Internal Memory/System/SPLUSER1.conf", "Internal Memory/System/SPLUSER2.conf", "Windows/SPLDEFAULT.conf", 12800,
     32},
    {"Internal Memory/System/FACTORY1.conf", "Internal Memory/System/FACTORY2.conf", "Windows/FACTORYDEF.conf", 256,
     32},
};
} // namespace

// Input: pool (1 byte), file mode (1 byte), offset (2 bytes), then bytes laid
// into a zeroed image of the pool's size at that offset. Mode bits: 1 a
// second user file (one save newer), 2 a default file, 4 a valid CRC (so the
// records are read), 8 a file cut short.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    if (size < 4)
        return 0;
    const PoolT& pool = POOLS[data[0] % 3];
    const std::uint8_t mode = data[1];
    const std::size_t offset = (data[2] | (data[3] << 8)) % pool.size;
    std::vector<std::uint8_t> image(pool.size, 0);
    for (std::size_t i = 4; i < size && offset + i - 4 < pool.size; ++i)
        image[offset + i - 4] = data[i];
    if ((mode & 4) != 0)
        putLe32(image.data() + pool.size - pool.tail, poolCrc32(image.data(), pool.size - pool.tail));
    const std::size_t length = (mode & 8) != 0 ? pool.size - 1 - (offset % 64) : pool.size;

    // Only the manager of the chosen pool runs, and only the files it reads
    // count: the status pool's, or the system values' (with the factory
    // values' when their copy in the flash is erased).
    for (const PoolT* p : {&pool, &pool == &POOLS[2] ? &POOLS[1] : &pool})
    {
        fuzzroot::drop(p->user1);
        fuzzroot::drop(p->user2);
        fuzzroot::drop(p->def);
    }
    // The factory values' copy in the data flash, which the system values'
    // manager reads: erased for the factory pool, so its files are read on
    // every run; valid for the system values.
    if (&pool != &POOLS[0])
        fuzzroot::putFactoryArea(false, &pool != &POOLS[2]);
    fuzzroot::put(pool.user1, image.data(), length);
    if ((mode & 1) != 0)
    {
        std::vector<std::uint8_t> newer = image;
        putLe32(newer.data() + pool.size - pool.tail + 4, getLe32(image.data() + pool.size - pool.tail + 4) + 1);
        fuzzroot::put(pool.user2, newer.data(), length);
    }
    if ((mode & 2) != 0)
        fuzzroot::put(pool.def, image.data(), length);

    // Only the manager that reads the pool: the other finds no file at all,
    // a path the first inputs have covered.
    if (&pool == &POOLS[0])
    {
        CPLMgr* cpl = CPLMgr::getInstance();
        if (cpl->init() == 1)
        {
            short value = 0;
            for (unsigned short id = 0; id < CPLMgr::STATUS_COUNT; id = static_cast<unsigned short>(id + 37))
                cpl->getStatus(id, value);
            cpl->saveToFile();
        }
    }
    else if (SPLMgrC* spl = SPLMgrC::getInstance(); spl->init())
    {
        char text[18] = {};
        double display = 0;
        double system = 0;
        spl->getSysAscii(913, text, SPLMgrIC::CALLER_INSIDE);
        spl->getSysValue(4000, display, system, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        spl->saveToFile();
    }
    SPLMgrC::destroyInstance();
    CPLMgr::destroyInstance();
    TPLMgrC::destroy();
    return 0;
}
