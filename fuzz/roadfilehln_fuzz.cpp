// "Road.HLN" comes from a computer on the stick and replaces the job's
// principal points (the checks are in FuzzRoadFile.h).
#include <cstddef>
#include <cstdint>

#include "FuzzRoadFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::checkRoadFile(RodRoadFileC::ROD_FILE_PRINCIPAL_POINTS, "Hard Disk/Road/Road.HLN",
                            u"\\Hard Disk\\Road\\Road.HLN", data, size);
    return 0;
}
