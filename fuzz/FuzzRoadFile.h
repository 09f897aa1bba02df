#pragma once
// The road file targets: the input is one of the files a computer leaves on
// the stick, read into a real job as the road files dialog reads it (the old
// records of its kind replaced, one transaction). A damaged file or a refused
// store must leave the job as it was (its one seed record); a good one must
// hold exactly the records it reported; the records are removed again after
// each input.
#include <cstddef>
#include <cstdint>

#include "FuzzFixJob.h"
#include "FuzzRoot.h"
#include "app/framework/FixStringT.h"
#include "app/programs/iproad/RodRoadFileC.h"
#include "app/storage/FSStorageC.h"

namespace fuzzroot
{
// hostPath is the file below the private root, devicePath the same file as
// the instrument names it.
inline void checkRoadFile(RodRoadFileC::KindT kind, const char* hostPath, const char16_t* devicePath,
                          const std::uint8_t* data, std::size_t size)
{
    startFixJob();
    FixStringT job;
    job.format("%s", FIX_JOB);
    // One record the input's upload replaces.
    static const std::uint8_t seed[] = "SEED,0,1,2,3\n";
    put(hostPath, seed, sizeof seed - 1);
    int stored = 0;
    if (RodRoadFileC::upload(kind, devicePath, job, true, stored) != RodRoadFileC::ROD_FILE_OK ||
        RodRoadFileC::countRecords(kind, job) != 1)
        __builtin_trap();
    put(hostPath, data, size);
    const RodRoadFileC::ResultT result = RodRoadFileC::upload(kind, devicePath, job, true, stored);
    const int held = RodRoadFileC::countRecords(kind, job);
    if (result != RodRoadFileC::ROD_FILE_OK ? stored != 0 || held != 1 : held != stored)
        __builtin_trap();
    FSStorageC* storage = FSStorageC::getInstance();
    storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    if (!RodRoadFileC::deleteAll(kind, job))
        __builtin_trap();
    storage->transaction(FSStorageC::TRANSACTION_COMMIT);
}
} // namespace fuzzroot
