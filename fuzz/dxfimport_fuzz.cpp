// DXF drawings come from files and the serial line: the first byte picks the
// options (lines, block references, a selected tag, all layers) and the
// conflict mode; the rest is pre-scanned and imported as a file pair by
// pair (conflicts answered by the mode), then handed in again as received
// lines; the stored points are rolled back after the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzFixJob.h"
#include "app/exchange/dxf/DxfImportC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    if (size < 1)
        return 0;
    const std::uint8_t options = data[0];
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::rewind(file);
    ImportTransactionC transaction;
    DxfImportC dialog;
    dialog.setJobName(fuzzroot::FIX_JOB);
    dialog.setReadLines((options & 1) != 0);
    dialog.setReadBlockReferences((options & 2) != 0);
    dialog.scanLayersAndTags(file, dialog.layers(), dialog.tags());
    if ((options & 4) != 0)
        for (DxfListEntryT& tag : dialog.tags())
            tag.selected = 1;
    if (!dialog.layers().empty())
        dialog.layers().front().selected = 0;
    std::rewind(file);
    DxfImportC reader(dialog, (options & 8) != 0);
    std::int32_t mode = options >> 4 & 7;
    for (int pairs = 0; pairs < 100000; ++pairs)
    {
        short result = reader.importNextPair(file, mode);
        for (int asked = 0; result == 7 && asked < 3; ++asked)
        {
            reader.getPendingPointId();
            std::int32_t answer = asked == 2 ? 0 : (options >> 4 & 7);
            result = reader.retryPendingPoint(answer);
        }
        if (result == 1 || result == 2 || result == 3 || result == 7)
            break;
    }
    std::fclose(file);
    DxfImportC serial;
    serial.takeSerialOptions(fuzzroot::FIX_JOB);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        serial.importReceivedLine(fuzzroot::lineOf(reinterpret_cast<const uint8_t*>(text.data() + at), end - at).c_str());
        at = end + 1;
    }
    return 0;
}
