// "Road.HLN" comes from a computer on the stick: the input is the file, read
// into a real job as the road files dialog reads it (the old principal points
// replaced, one transaction). A damaged file or a refused store must leave
// the job as it was (its one seed record); a good one must hold exactly the records it reported;
// the records are removed again after each input.
#include <cstddef>
#include <cstdint>

#include "FuzzFixJob.h"
#include "FuzzRoot.h"
#include "app/framework/FixStringT.h"
#include "app/programs/iproad/RodRoadFileC.h"
#include "app/storage/FSStorageC.h"

namespace
{
constexpr RodRoadFileC::KindT ROADHLN_KIND = RodRoadFileC::ROD_FILE_PRINCIPAL_POINTS;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    FixStringT job;
    job.format("%s", fuzzroot::FIX_JOB);
    // One record the input's upload replaces.
    static const std::uint8_t seed[] = "SEED,0,1,2,3\n";
    fuzzroot::put("Hard Disk/Road/Road.HLN", seed, sizeof seed - 1);
    int stored = 0;
    if (RodRoadFileC::upload(ROADHLN_KIND, u"\\Hard Disk\\Road\\Road.HLN", job, true, stored) != RodRoadFileC::ROD_FILE_OK ||
        RodRoadFileC::countRecords(ROADHLN_KIND, job) != 1)
        __builtin_trap();
    fuzzroot::put("Hard Disk/Road/Road.HLN", data, size);
    const RodRoadFileC::ResultT result =
        RodRoadFileC::upload(ROADHLN_KIND, u"\\Hard Disk\\Road\\Road.HLN", job, true, stored);
    const int held = RodRoadFileC::countRecords(ROADHLN_KIND, job);
    if (result != RodRoadFileC::ROD_FILE_OK ? stored != 0 || held != 1 : held != stored)
        __builtin_trap();
    FSStorageC* storage = FSStorageC::getInstance();
    storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    if (!RodRoadFileC::deleteAll(ROADHLN_KIND, job))
        __builtin_trap();
    storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    return 0;
}
