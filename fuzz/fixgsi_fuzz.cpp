// GSI fixed-point lines come from files and the serial line: each input line
// is scanned by FixC and, when it makes a point, stored with a conflict mode
// taken from its first byte; every line runs in a transaction rolled back,
// so the job stays small.
#include <cstddef>
#include <cstdint>

#include "FuzzFixJob.h"
#include "app/exchange/fixpoints/FixC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    if (size == 0)
        return 0;
    std::int32_t mode = data[0] % 9;
    const std::string text = fuzzroot::lineOf(data + 1, size - 1);
    ImportTransactionC transaction;
    FixC fix(fuzzroot::FIX_JOB, false, true);
    fix.prepareImport();
    std::size_t at = 0;
    while (at <= text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        char conflict[17] = {};
        if (fix.scanImportLine(line.c_str()))
            fix.storeImportedPoint(mode, conflict);
        at = end + 1;
    }
    return 0;
}
