#pragma once
// The data flash's factory-data area as the pool targets lay it before each
// run: erased, with the update mark when asked and, when asked, a valid copy
// of all-zero factory values (so the factory files are not read and the copy
// is not written back, a path of its own).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzRoot.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/SPLMgrC.h"

namespace fuzzroot
{

inline void putFactoryArea(bool updatePending, bool validCopy)
{
    // Written as a piece at its offset with a hole before it: the product's
    // writes into the area then find the image long enough and fill no gap.
    std::vector<std::uint8_t> area(DataFlashMgr::FACTORY_DATA_SIZE, 0xFF);
    if (updatePending)
        putLe32(area.data(), SPLMgrC::UPDATE_PENDING);
    if (validCopy)
    {
        std::uint8_t* copy = area.data() + PoolFileUtiC::FACTORY_COPY_OFFSET;
        std::fill(copy, copy + PoolFileUtiC::FACTORY_COPY_SIZE, 0);
        putLe32(copy + PoolFileUtiC::FACTORY_COPY_SIZE - 4, poolCrc32(copy, SPLMgrC::FACTORY_BUFFER_SIZE));
    }
    putPieces("Windows/dataflash.bin", {{DataFlashMgr::FACTORY_DATA_OFFSET, area.data(), area.size()}});
}

} // namespace fuzzroot
