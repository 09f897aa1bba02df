#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

// The job storage as the main object uses it at start-up, in its storage
// check and at shut-down (the open/close operations are JobStorageIC's).
// Installed by the job storage; without it no job is chosen and the storage
// check raises nothing.
class JobStorageMainIC
{
public:
    virtual ~JobStorageMainIC() = default;
    // Whether the memory counts as full; ratio: the usage ratio.
    virtual bool checkMemoryFull(double& ratio) = 0;
    virtual bool isMemoryFull() const = 0;
    virtual void setMemoryFull(bool full) = 0;
    // How many more records fit.
    virtual std::int32_t estimateFreeRecords() = 0;
    virtual bool needsAnalyze() = 0;
    virtual void analyze() = 0;
    // True when a job of that name can be loaded.
    virtual bool jobExists(const char* name) = 0;
    // The name of the first stored job (content types 1 and 2) whose record
    // loads; false when there is none.
    virtual bool getFirstJobName(char* name, std::uint32_t size) = 0;
    // Closes the database and deletes the storage singleton.
    virtual void destroyStorage() = 0;

    DUNV_PROVIDER_SLOT(JobStorageMainIC)
};
