#pragma once
// The point importers' targets: the device services on the default pools,
// the real GSI codec and unit conversions, and a job database in the
// private root holding one fixed-point job the imports store into.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzPools.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/GSI/GsiCodecC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/Units/UnitConversionC.h"
#include "platform/FileSystem.h"

namespace fuzzroot
{
inline const char* const FIX_JOB = "FUZZFIX";

inline void startFixJob()
{
    static const bool s_ready = [] {
        startDevices();
        FSMgrIC::install(FSMgrC::getInstance());
        TPLMgrIC::install(TPLMgrC::getInstance());
        GsiCodecIC::install(GsiCodecC::getInstance());
        UnitConversionIC::install(UnitConversionC::getInstance());
        plat::createDirectoryTree(u"\\Internal Memory\\DB");
        FSJobC job;
        job.setName(FIX_JOB);
        return job.setContentType(FS_CONTENT_FIXPOINT) && job.store();
    }();
    if (!s_ready)
        __builtin_trap();
}

// The input as one zero-ended line, cut at the first zero byte.
inline std::string lineOf(const std::uint8_t* data, std::size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = line.find('\0');
    return zero == std::string::npos ? line : line.substr(0, zero);
}
} // namespace fuzzroot
