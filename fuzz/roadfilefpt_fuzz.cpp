// "Road.FPT" comes from a computer on the stick: the input is the file, read
// into a real job as the road files dialog reads it (the old fixed points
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
constexpr RodRoadFileC::KindT ROADFPT_KIND = RodRoadFileC::ROD_FILE_FIXED_POINTS;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    FixStringT job;
    job.format("%s", fuzzroot::FIX_JOB);
    // One record the input's upload replaces.
    static const std::uint8_t seed[] = "SEED,0,1,2,3\n";
    fuzzroot::put("Hard Disk/Road/Road.FPT", seed, sizeof seed - 1);
    int stored = 0;
    if (RodRoadFileC::upload(ROADFPT_KIND, u"\\Hard Disk\\Road\\Road.FPT", job, true, stored) != RodRoadFileC::ROD_FILE_OK ||
        RodRoadFileC::countRecords(ROADFPT_KIND, job) != 1)
        __builtin_trap();
    fuzzroot::put("Hard Disk/Road/Road.FPT", data, size);
    const RodRoadFileC::ResultT result =
        RodRoadFileC::upload(ROADFPT_KIND, u"\\Hard Disk\\Road\\Road.FPT", job, true, stored);
    const int held = RodRoadFileC::countRecords(ROADFPT_KIND, job);
    if (result != RodRoadFileC::ROD_FILE_OK ? stored != 0 || held != 1 : held != stored)
        __builtin_trap();
    FSStorageC* storage = FSStorageC::getInstance();
    storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    if (!RodRoadFileC::deleteAll(ROADFPT_KIND, job))
        __builtin_trap();
    storage->transaction(FSStorageC::TRANSACTION_COMMIT);
    return 0;
}
