// Configuration sets come from files of the stick and backups: the text up
// to the first "//" goes to the header check, every line after it to the
// value-line reader (which writes the allowed statuses of the pools).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFixJob.h"
#include "app/exchange/configset/ConfigSetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    const std::string text = fuzzroot::lineOf(data, size);
    const std::size_t separator = text.find("//");
    std::uint16_t lines = 0;
    checkConfigSetHeader(text.substr(0, separator).c_str(), lines);
    std::size_t at = separator == std::string::npos ? 0 : text.find('\n', separator);
    at = at == std::string::npos ? text.size() : at + 1;
    while (at < text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        parseConfigSetLine(text.substr(at, end - at).c_str());
        at = end + 1;
    }
    return 0;
}
