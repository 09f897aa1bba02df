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

    // Why the last line was refused (parseLine gave 2).
    enum RefusalT : std::uint8_t
    {
        REFUSAL_NONE = 0,
        // A value that is no number (a word, more after the number, an
        // exponent, more than 20 characters) or lies outside the job's range.
        REFUSAL_VALUE = 1,
        // A line or a field longer than the import reads.
        REFUSAL_TOO_LONG = 2,
        // No point id or no position (too few values).
        REFUSAL_NO_POINT = 3,
        // A value in a column whose kind the import does not take.
        REFUSAL_COLUMN = 4,
        // The id is taken and no new one is free (renaming).
        REFUSAL_NO_ID = 5,
    };

    // 0 stored, 2 refused, 4 storing failed, 20 skipped, 24 conflict.
    virtual short parseLine(const char16_t* line, std::int32_t& mode, char* conflictId);
    RefusalT refusal() const { return m_refusal; }
    // Nothing calls it; kept for a block reader.
    virtual short parseBlock(const char16_t* text);

    static bool isNumberText(const char16_t* text);

private:
    // 0 applied (or nothing to set), 2 refused.
    short applyField(const char16_t* field, std::size_t index, FSFixedPointC& point);
    short refuse(RefusalT why)
    {
        m_refusal = why;
        return 2;
    }

    AsciiImportDefT* m_layout;
    RefusalT m_refusal = REFUSAL_NONE;
    unsigned m_lineCounter = 1;
};
} // namespace ACI
