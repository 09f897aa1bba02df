#pragma once
// Targets that start the job storage on job files they lay out: the status
// the storage reads and job files of one point record each.
#include <cstdint>
#include <initializer_list>

#include "FuzzRoot.h"
#include "app/storage/FSStorageC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/FileSystem.h"

namespace fuzzroot
{
// The status the storage reads: job files may take 11 MiB (184).
class JobFilesStatusPoolD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        value = id == 184 ? 1 : 0;
        return 0;
    }
    short setStatus(unsigned short, short) override { return 0; }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 1; }
};

// The private root with a job file for each name, one point record in each;
// the storage is left open for the caller to finish and close.
inline FSStorageC* makeOnePointJobs(std::initializer_list<const char*> names)
{
    root();
    FSMgrC::getInstance();
    static JobFilesStatusPoolD s_pool;
    StatusPoolIC::install(&s_pool);
    if (plat::createDirectoryTree(u"\\Internal Memory\\DB") != plat::Rc::Ok)
        __builtin_trap();
    FSStorageC* storage = FSStorageC::getInstance();
    for (const char* name : names)
    {
        FSRecordRefT ref;
        const std::uint8_t blob[] = {10, 0, 0, 0, 1, 2, 3, 4};
        if (!storage->getDatabase().createJobDatabase(name, 1) ||
            !storage->insertRow(name, 1, 10, "P1", blob, sizeof blob, ref))
            __builtin_trap();
    }
    return storage;
}
} // namespace fuzzroot
