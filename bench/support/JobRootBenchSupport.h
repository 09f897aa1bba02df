#pragma once
// The job files of the benchmarks without an instrument: a fresh instrument
// root with a job database folder, the file services and status pool
// installed with the larger job memory, the current job "SITE" named in
// system text 913; all taken down and removed again.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "app/storage/FSStorageC.h"
#include "bench/support/TransferBenchSupport.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "platform/DebugOutput.h"
#include "platform/InstrumentRoot.h"
#include "tests/devices/interface/DunvDoubles.h"

namespace benchsupport
{
struct LargeJobRootT
{
    static constexpr unsigned short JOB_MEMORY = 184;

    doubles::AllDoublesC doubles;
    transferbench::StatusMapPoolC statuses;
    std::string root;
    // stem: the start of the root folder's name.
    explicit LargeJobRootT(const char* stem)
    {
        plat::setDebugOutputEnabled(false);
        root = (std::filesystem::temp_directory_path() / (stem + std::to_string(std::random_device()()))).string();
        std::filesystem::create_directories(root + "/Internal Memory/DB");
        plat::setInstrumentRoot(root);
        FSMgrIC::install(FSMgrC::getInstance());
        StatusPoolIC::install(&statuses);
        // The larger job memory: a job of 100,000 points fits.
        statuses.values[JOB_MEMORY] = 1;
        TPLMgrC::getInstance()->init();
        TPLMgrIC::install(TPLMgrC::getInstance());
        doubles.spl.putText(913, "SITE");
    }
    ~LargeJobRootT()
    {
        FSStorageC::destroyInstance();
        TPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        plat::clearInstrumentRoot();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    LargeJobRootT(const LargeJobRootT&) = delete;
    LargeJobRootT& operator=(const LargeJobRootT&) = delete;
};
} // namespace benchsupport
