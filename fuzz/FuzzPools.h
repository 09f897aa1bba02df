#pragma once
// Pools for the targets: the data flash's factory area as the pool targets
// lay it, and the device services on the default pools for the targets that
// drive the sensors and the remote handlers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzRoot.h"
#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/DataFlashMgr.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "devices/SPLMgr/PoolFileUtiC.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/channels/DeviceErrorTableC.h"

namespace fuzzroot
{

// The factory-data area before each run: erased, with the update mark when
// asked and, when asked, a valid copy of all-zero factory values (so the
// factory files are not read and the copy is not written back).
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

// Once per process: the built default pools (status, system values, factory
// values, device properties) in the root, loaded, with the event manager,
// the device error table and the measurement manager, as the device
// services have them running.
inline void startDevices()
{
    static const bool s_started = [] {
        namespace fs = std::filesystem;
        fs::create_directories(root() + "/Windows");
        fs::create_directories(root() + "/Internal Memory/System");
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf", "DeviceProperties.txt"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name, root() + "/Windows/" + name,
                          fs::copy_options::overwrite_existing);
        return CPLMgr::getInstance()->init() != 0 && SPLMgrC::getInstance()->init() &&
               TPLMgrC::getInstance()->init() && EventMgrC::getInstance()->init() != 0 &&
               DeviceErrorTableC::getInstance() != nullptr && TMCMgrC::getInstance()->init();
    }();
    if (!s_started)
        __builtin_trap(); // the set-up, not the input, failed
}

} // namespace fuzzroot
