#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/exchange/userformat/FormatLineT.h"

// The one parsed user-defined format: unit letters, scale factors and
// missing-value texts of the whole format and its ordered format lines,
// looked up by key. The reader fills it (reset, then lines only added),
// the export and the print engine look lines up, the conversion engine
// reads the letters and missing texts. Application thread only.
class CFormat
{
public:
    static constexpr std::size_t LINE_SLOTS = 300;
    static constexpr std::size_t MAX_LINES = LINE_SLOTS - 1;
    static constexpr std::size_t MISSING_TEXT_SIZE = 200;
    static constexpr std::size_t NAME_SIZE = 201;
    // An item filter with this bit set filters nothing.
    static constexpr std::int32_t NO_ITEM_FILTER = -1;

    // Content flags.
    static constexpr std::uint8_t CONTENT_PRINT = 1;
    static constexpr std::uint8_t CONTENT_SCAN = 2;

    // The global instance, built empty on first use.
    static CFormat& instance();

    CFormat();
    virtual ~CFormat();
    CFormat(const CFormat&) = delete;
    CFormat& operator=(const CFormat&) = delete;

    // Letters, factors and missing texts back to their defaults, no name,
    // no lines, no search open; 1.
    virtual short reset();
    // Appends a line with the key, without descriptors and items, and hands
    // it out; 2 (line null) when 299 lines are stored.
    virtual short addLine(const FormatLineKeyT& key, FormatLineT*& line);
    virtual short findProgramLine(FormatLineT*& line, std::int32_t item);
    virtual short findRecordHeader(FormatLineT*& line, std::int32_t code);
    virtual short findFileHeader(FormatLineT*& line);
    virtual short findFooter(FormatLineT*& line);
    virtual short findKind3FileHeader(FormatLineT*& line);
    virtual short findKind3Footer(FormatLineT*& line);
    virtual short findKind3Line(FormatLineT*& line, std::int32_t code);

    // 1 found, 3 not found (line null). Only lines with a text are found;
    // a type 1 key falls back to the last type 7 line of its code.
    short findLine(const FormatLineKeyT& key, FormatLineT*& line, std::int32_t itemFilter);
    // The next line with the key of the last successful search; 1 or 3.
    short findNextLine(FormatLineT*& line);
    // Item 0: the line has no items; any other: the line holds it.
    static bool lineMatchesItem(const FormatLineT& line, std::uint32_t item);

    // Classes 1 angle, 2 length, 3 temperature, 4 pressure; another class
    // changes nothing (and reads as 0).
    void setUnitLetter(std::uint8_t unitClass, char letter);
    char getUnitLetter(std::uint8_t unitClass) const;
    // The unit kind the class's letter selects (0 for class 0 and any
    // other class).
    std::uint8_t selectUnitKind(std::uint8_t unitClass) const;
    static std::uint8_t unitKindOfLetter(std::uint8_t unitClass, char letter);
    // 1, or 11 for another class.
    short setScaleFactor(std::uint8_t unitClass, double value);
    // Any class other than 1 to 3 reads the pressure factor.
    double getScaleFactor(std::uint8_t unitClass) const;
    // Kinds 1 to 7 integer, 8 to 10 floating point, 11 and 12 text; 11 for
    // another kind, 2 for a text of more than 199 characters (kept as it was).
    short setMissingText(std::uint8_t valueKind, const char* text);
    const char* getMissingText(std::uint8_t valueKind) const;

    // 1, or 2 for a name of more than 200 characters (kept as it was).
    short setName(const char* name);
    const char* getName() const { return m_name; }
    std::uint8_t getContentFlags() const { return m_contentFlags; }
    std::uint16_t getLineCount() const { return m_lineCount; }
    // Null past the lines stored.
    FormatLineT* getLine(std::size_t index);

private:
    char m_lengthLetter = 'M';
    char m_angleLetter = 'R';
    char m_temperatureLetter = 'C';
    char m_pressureLetter = 'T';
    double m_lengthFactor = 1.0;
    double m_angleFactor = 1.0;
    double m_temperatureFactor = 1.0;
    double m_pressureFactor = 1.0;
    char m_missingDouble[MISSING_TEXT_SIZE] = {};
    char m_missingInteger[MISSING_TEXT_SIZE] = {};
    char m_missingText[MISSING_TEXT_SIZE] = {};
    std::int32_t m_cursor = -1;
    FormatLineKeyT m_lastKey;
    std::uint16_t m_lineCount = 0;
    // Room for every slot from the start (lines are handed out by pointer),
    // each slot made when a line first takes it: a slot is some 2 KiB, and
    // making all 300 up front touched every page of them (a page fault
    // each, on the first export of a run) for the few lines a format has.
    std::vector<FormatLineT> m_lines;
    char m_name[NAME_SIZE] = {};
    std::uint8_t m_contentFlags = 0;
};
