// Alignment files (ALN, PRF) come from cards, sticks and the serial line:
// each input line is scanned and processed as the import dialog passes it,
// until the import ends; what it stored is removed after the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFixJob.h"
#include "app/exchange/alignment/ImportAlnObjC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    const std::string text = fuzzroot::lineOf(data, size);
    {
        ImportAlnObjC importer;
        std::size_t at = 0;
        while (at <= text.size())
        {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            if (importer.scanLine(line.c_str()) && !importer.processLine())
                break;
            at = end + 1;
        }
    }
    FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_ALIGNMENT);
    return 0;
}
