#pragma once
#include "tools/fwtool/FwHeaderT.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads the headers of a loader package for printing, every field bounded by
// the bytes the file holds (a header may be longer than its fields).
class FwPackageReaderC
{
public:
    // The logical header and the physical ones in file order; false with the
    // reason in error.
    static bool read(const std::vector<uint8_t>& file, FwHeaderT& logical, std::vector<FwHeaderT>& physical,
                     std::string& error);
    // One "field value" line each, names quoted in UTF-8; the logical header
    // first, then "physical N" and its fields.
    static std::string print(const FwHeaderT& logical, const std::vector<FwHeaderT>& physical);
};
