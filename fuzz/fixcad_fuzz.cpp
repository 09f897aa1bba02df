// CAD point lines ("G,id,northing,easting,height") come from an outside CAD
// program on the serial line: each input line is read into the pool and,
// when it reads, stored as FixC stores an imported point (mode from the
// first byte), in a transaction rolled back after the input.
#include <cstddef>
#include <cstdint>

#include "FuzzFixJob.h"
#include "app/exchange/export/ApaC.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/framework/DevFacade.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    if (size == 0)
        return 0;
    std::int32_t mode = data[0] % 9;
    const std::string text = fuzzroot::lineOf(data + 1, size - 1);
    ImportTransactionC transaction;
    FixC fix(fuzzroot::FIX_JOB, false, true);
    std::size_t at = 0;
    while (at <= text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        devCleanTempPool();
        if (ApaC::readPointLine(line.c_str()) == 1)
            fix.storeImportedPoint(mode, nullptr);
        at = end + 1;
    }
    return 0;
}
