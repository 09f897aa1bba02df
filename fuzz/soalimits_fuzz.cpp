// The sets-of-angles limits read from a code "SOA" of the code list, which
// an IDEX or GSI code-list import fills from outside files: the input's
// lines are the eight attribute texts and the description. Whatever they
// hold, every limit comes out a finite number: the text's value when the
// whole text is one, its default otherwise; the nine names are written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/programs/traverse/setsofangles/SoaLimitsT.h"
#include "app/programs/traverse/setsofangles/SoaToleranceSet.h"
#include "app/storage/FSCodelistC.h"
#include "platform/DebugOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::setDebugOutputEnabled(false);
    const std::string input(reinterpret_cast<const char*>(data), size);
    FSCodelistC code;
    code.setCode("SOA");
    std::size_t at = 0;
    for (int k = 0; k < SoaLimitsT::COUNT; ++k)
    {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        const std::string text = at < input.size() ? input.substr(at, end - at) : std::string();
        at = end + 1;
        if (k < 8)
            code.setAttributeValue(k, text.c_str());
        else
            code.setDescription(text.c_str());
    }
    SoaLimitsT limits;
    readSoaToleranceCode(code, limits);
    for (int k = 0; k < SoaLimitsT::COUNT; ++k)
    {
        const int role = SoaLimitsT::roleInCodeOrder(k);
        const double value = limits.values[role];
        if (!std::isfinite(value))
            __builtin_trap();
        if (std::strcmp(limits.getName(k), SoaLimitsT::nameInCodeOrder(k)) != 0)
            __builtin_trap();
        // A stored text that reads whole as a finite number is taken as it is.
        const char* text = k < 8 ? code.getAttributeValue(k) : code.getDescription();
        char* end = nullptr;
        const double parsed = std::strtod(text, &end);
        const bool whole = end != text && *end == '\0' && std::isfinite(parsed);
        if (whole && value != parsed)
            __builtin_trap();
        if (!whole && value != soaDefaultLimit(role))
            __builtin_trap();
    }
    return 0;
}
