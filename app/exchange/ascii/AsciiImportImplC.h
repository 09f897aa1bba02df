#pragma once
#include <cstdint>

#include "app/exchange/ascii/AsciiLayoutT.h"

class FSFixedPointC;

namespace ACI
{
// Reads one delimited line at a time into a fixed point of the layout's
// job, by the layout's columns (id, easting, northing, height in the
// display distance unit), with the caller's conflict mode.
class AsciiImportImplC
{
public:
    static constexpr std::size_t LINE_LIMIT = 1023;
    // A field fills a buffer of this size with its terminator.
    static constexpr std::size_t FIELD_SIZE = 64;
    static constexpr std::size_t NUMBER_LIMIT = 20;

    explicit AsciiImportImplC(AsciiImportDefT* layout) : m_layout(layout) {}
    virtual ~AsciiImportImplC() = default;
    AsciiImportImplC(const AsciiImportImplC&) = delete;
    AsciiImportImplC& operator=(const AsciiImportImplC&) = delete;

    // 0 stored, 2 refused, 4 storing failed, 20 skipped, 24 conflict.
    virtual short parseLine(const char16_t* line, std::int32_t& mode, char* conflictId);
    // Nothing calls it; kept for a block reader.
    virtual short parseBlock(const char16_t* text);

    static bool isNumberText(const char16_t* text);

private:
    // 0 applied (or nothing to set), 2 refused.
    short applyField(const char16_t* field, std::size_t index, FSFixedPointC& point) const;

    AsciiImportDefT* m_layout;
    unsigned m_lineCounter = 1;
};
} // namespace ACI
