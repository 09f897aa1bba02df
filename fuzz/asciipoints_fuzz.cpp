// ASCII point lines come from files and the serial line: the layout (first
// line, delimiter, four column ids) from the first six bytes, then each
// input line as 16-bit text through the ASCII import, in a transaction
// rolled back after the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFixJob.h"
#include "app/exchange/ascii/AsciiImportC.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    if (size < 6)
        return 0;
    ACI::AsciiImportDefT layout;
    std::strcpy(layout.jobName, fuzzroot::FIX_JOB);
    layout.firstLine = data[0] % 4;
    layout.delimiter = ACI::delimiterOf(static_cast<short>(data[1] % 5), '|');
    for (int i = 0; i < ACI::IMPORT_COLUMNS; ++i)
        layout.columns.push_back(data[2 + i] % 10);
    std::int32_t mode = data[0] / 4 % 9;
    const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
    ImportTransactionC transaction;
    auto importer = ACI::AsciiImportC::create(&layout);
    std::size_t at = 0;
    while (at <= text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::u16string line;
        for (std::size_t i = at; i < end; ++i)
            line += static_cast<char16_t>(static_cast<unsigned char>(text[i]) == 0 ? ' ' : text[i]);
        if (end < text.size())
            line += u'\n';
        char conflict[17] = {};
        importer->parseLine(line.c_str(), mode, conflict);
        at = end + 1;
    }
    return 0;
}
