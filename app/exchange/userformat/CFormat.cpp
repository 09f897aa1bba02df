/*
 * Holds one parsed user format in memory and answers lookups on it. Lines are appended after a
 * reset and keep their order, and a search walks them from the front, so where keys repeat the
 * order of adding decides which line is met first. A key match leaves a cursor behind, and
 * stepping to the next line with the same key depends on that shared cursor, so two searches
 * cannot be interleaved. Unit letters, scale factors and missing texts are settings of the whole
 * format, kept per unit class or value kind.
 */
#include "app/exchange/userformat/CFormat.h"

#include <cstring>

namespace
{
// Bit 15 alone decides: -1 has it set and switches the filter off, while an item number filters
// only with the bit clear, as 12 has.
constexpr std::int32_t FORMAT_FILTER_OFF_BIT = 0x8000;
constexpr std::uint8_t FORMAT_TYPE_LINE = 1;
constexpr std::uint8_t FORMAT_TYPE_DEFAULT_LINE = 7;

FormatLineKeyT formatKey(std::uint8_t kind, std::uint8_t type, std::int32_t code)
{
    FormatLineKeyT key;
    key.kind = kind;
    key.type = type;
    key.code = code;
    key.number = 0;
    return key;
}

// Copies the whole text or nothing. The terminator needs a byte too, so a 200 byte buffer takes
// 199 characters; a longer text returns false and leaves the destination as it was. A null text
// counts as empty and clears the destination.
bool copyBounded(char* destination, std::size_t size, const char* text)
{
    const char* given = text != nullptr ? text : "";
    const std::size_t length = std::strlen(given);
    if (length >= size)
        return false;
    std::memcpy(destination, given, length + 1);
    return true;
}
} // namespace

CFormat& CFormat::instance()
{
    static CFormat s_format;
    return s_format;
}

CFormat::CFormat()
{
    // With the capacity reserved here and at most 299 lines added, emplace_back never reallocates,
    // so the line pointers handed out stay valid.
    m_lines.reserve(LINE_SLOTS);
    reset();
}

CFormat::~CFormat() = default;

short CFormat::reset()
{
    m_lengthLetter = 'M';
    m_angleLetter = 'R';
    m_temperatureLetter = 'C';
    m_pressureLetter = 'T';
    m_lengthFactor = 1.0;
    m_angleFactor = 1.0;
    m_temperatureFactor = 1.0;
    m_pressureFactor = 1.0;
    // A value the record does not hold prints what the format says for it
    // ("@Dd", "@Df", "@Ds", an empty text included); a format that says
    // nothing prints "0", as the format language documents and stored
    // formats rely on (a reader that wants a number in every column).
    std::strcpy(m_missingDouble, "0");
    std::strcpy(m_missingInteger, "0");
    std::strcpy(m_missingText, "0");
    m_name[0] = '\0';
    // m_lastKey keeps its old value, which is not read while the cursor is negative.
    m_cursor = -1;
    // Only the count goes back. The slots made so far stay in m_lines for addLine to take again,
    // so a pointer from before the reset will later show another line.
    m_lineCount = 0;
    m_contentFlags = 0;
    return FORMAT_RC_DONE;
}

short CFormat::addLine(const FormatLineKeyT& key, FormatLineT*& line)
{
    line = nullptr;
    if (m_lineCount >= MAX_LINES)
        return FORMAT_RC_FULL;
    // A slot is made only when the count has caught up with the slots in place; after a reset the
    // earlier ones are used first.
    if (m_lineCount == m_lines.size())
        m_lines.emplace_back();
    FormatLineT& added = m_lines[m_lineCount++];
    // A slot taken again still holds the line of the previous format.
    added.clear();
    added.key = key;
    // Kind 3 serves both directions: it passes this test and the next and sets both flags.
    if (key.kind == 1 || key.kind == 3)
        m_contentFlags |= CONTENT_PRINT;
    if (key.kind == 2 || key.kind == 3)
        m_contentFlags |= CONTENT_SCAN;
    line = &added;
    return FORMAT_RC_DONE;
}

// The one lookup here that can filter by item: item 0 asks for a program line without items,
// NO_ITEM_FILTER for the first program line with a text.
short CFormat::findProgramLine(FormatLineT*& line, std::int32_t item)
{
    return findLine(formatKey(1, 3, 0), line, item);
}

short CFormat::findRecordHeader(FormatLineT*& line, std::int32_t code)
{
    return findLine(formatKey(1, 2, code), line, NO_ITEM_FILTER);
}

short CFormat::findFileHeader(FormatLineT*& line)
{
    return findLine(formatKey(1, 4, 0), line, NO_ITEM_FILTER);
}

short CFormat::findFooter(FormatLineT*& line)
{
    return findLine(formatKey(1, 5, 0), line, NO_ITEM_FILTER);
}

short CFormat::findKind3FileHeader(FormatLineT*& line)
{
    return findLine(formatKey(3, 4, 0), line, NO_ITEM_FILTER);
}

short CFormat::findKind3Footer(FormatLineT*& line)
{
    return findLine(formatKey(3, 5, 0), line, NO_ITEM_FILTER);
}

short CFormat::findKind3Line(FormatLineT*& line, std::int32_t code)
{
    return findLine(formatKey(3, 3, code), line, NO_ITEM_FILTER);
}

// Walks all lines in order and remembers a fallback on the way, so an exact key wins even when it
// stands behind the fallback. If no line has the key, the cursor and last key of the previous
// search stay untouched, also when the fallback is returned.
short CFormat::findLine(const FormatLineKeyT& key, FormatLineT*& line, std::int32_t itemFilter)
{
    line = nullptr;
    const bool filtered = (itemFilter & FORMAT_FILTER_OFF_BIT) == 0;
    FormatLineT* fallback = nullptr;
    for (std::uint16_t i = 0; i < m_lineCount; ++i)
    {
        FormatLineT& candidate = m_lines[i];
        if (!candidate.hasText())
            continue;
        if (candidate.key == key)
        {
            // Set before the item is checked. When a filtered search fails, the cursor therefore
            // stands behind the last line with this key, and findNextLine finds nothing there.
            m_cursor = i + 1;
            m_lastKey = key;
            if (!filtered)
            {
                line = &candidate;
                return FORMAT_RC_DONE;
            }
            if (lineMatchesItem(candidate, static_cast<std::uint32_t>(itemFilter)))
            {
                // A filtered search has no next line.
                m_cursor = -1;
                line = &candidate;
                return FORMAT_RC_DONE;
            }
            continue;
        }
        // Only type and code are compared, and a later line replaces an earlier one.
        if (candidate.key.type == FORMAT_TYPE_DEFAULT_LINE && candidate.key.code == key.code)
            fallback = &candidate;
    }
    // The item filter is not applied to the fallback, so a filtered search for a type 1 key can
    // still end here.
    if (key.type == FORMAT_TYPE_LINE && fallback != nullptr)
    {
        line = fallback;
        return FORMAT_RC_DONE;
    }
    return FORMAT_RC_NOT_FOUND;
}

// Goes on behind the line found last. With the key at indexes 2 and 5, findLine returns 2 and sets
// the cursor to 3, the next call returns 5 and sets it to 6, and the one after finds nothing.
short CFormat::findNextLine(FormatLineT*& line)
{
    line = nullptr;
    if (m_cursor < 0)
        return FORMAT_RC_NOT_FOUND;
    for (std::int32_t i = m_cursor; i < m_lineCount; ++i)
    {
        FormatLineT& candidate = m_lines[i];
        if (candidate.key == m_lastKey && candidate.hasText())
        {
            m_cursor = i + 1;
            line = &candidate;
            return FORMAT_RC_DONE;
        }
    }
    // Closes the search, so further calls fail at once until findLine matches a key again.
    m_cursor = -1;
    return FORMAT_RC_NOT_FOUND;
}

bool CFormat::lineMatchesItem(const FormatLineT& line, std::uint32_t item)
{
    if (item == 0)
        return line.itemCount == 0;
    // The second bound keeps the loop inside the array if itemCount is larger than the slots.
    for (std::uint16_t i = 0; i < line.itemCount && i < FormatLineT::ITEM_SLOTS; ++i)
        if (line.items[i] == item)
            return true;
    return false;
}

void CFormat::setUnitLetter(std::uint8_t unitClass, char letter)
{
    switch (unitClass)
    {
    case FORMAT_CLASS_ANGLE:
        m_angleLetter = letter;
        break;
    case FORMAT_CLASS_LENGTH:
        m_lengthLetter = letter;
        break;
    case FORMAT_CLASS_TEMPERATURE:
        m_temperatureLetter = letter;
        break;
    case FORMAT_CLASS_PRESSURE:
        m_pressureLetter = letter;
        break;
    default:
        break;
    }
}

char CFormat::getUnitLetter(std::uint8_t unitClass) const
{
    switch (unitClass)
    {
    case FORMAT_CLASS_ANGLE:
        return m_angleLetter;
    case FORMAT_CLASS_LENGTH:
        return m_lengthLetter;
    case FORMAT_CLASS_TEMPERATURE:
        return m_temperatureLetter;
    case FORMAT_CLASS_PRESSURE:
        return m_pressureLetter;
    default:
        return '\0';
    }
}

std::uint8_t CFormat::selectUnitKind(std::uint8_t unitClass) const
{
    return unitKindOfLetter(unitClass, getUnitLetter(unitClass));
}

// The same letter means different things by class: 'S' gives 12 for an angle and 22 for a length.
// An unknown or lower case letter gives the class's base kind, 10, 20, 30 or 40. The defaults 'R',
// 'M' and 'C' get there that way, but the default pressure letter 'T' selects 41.
std::uint8_t CFormat::unitKindOfLetter(std::uint8_t unitClass, char letter)
{
    switch (unitClass)
    {
    case FORMAT_CLASS_ANGLE:
        switch (letter)
        {
        case 'G':
            return 11;
        case 'D':
            return 13;
        case 'S':
            return 12;
        case 'M':
            return 14;
        default:
            return 10;
        }
    case FORMAT_CLASS_LENGTH:
        return letter == 'F' ? 21 : letter == 'S' ? 22 : 20;
    case FORMAT_CLASS_TEMPERATURE:
        return letter == 'F' ? 32 : letter == 'L' ? 31 : 30;
    case FORMAT_CLASS_PRESSURE:
        switch (letter)
        {
        case 'T':
            return 41;
        case 'H':
            return 42;
        case 'I':
            return 43;
        default:
            return 40;
        }
    default:
        return 0;
    }
}

short CFormat::setScaleFactor(std::uint8_t unitClass, double value)
{
    switch (unitClass)
    {
    case FORMAT_CLASS_ANGLE:
        m_angleFactor = value;
        return FORMAT_RC_DONE;
    case FORMAT_CLASS_LENGTH:
        m_lengthFactor = value;
        return FORMAT_RC_DONE;
    case FORMAT_CLASS_TEMPERATURE:
        m_temperatureFactor = value;
        return FORMAT_RC_DONE;
    case FORMAT_CLASS_PRESSURE:
        m_pressureFactor = value;
        return FORMAT_RC_DONE;
    default:
        return FORMAT_RC_SELECTOR;
    }
}

double CFormat::getScaleFactor(std::uint8_t unitClass) const
{
    switch (unitClass)
    {
    case FORMAT_CLASS_ANGLE:
        return m_angleFactor;
    case FORMAT_CLASS_LENGTH:
        return m_lengthFactor;
    case FORMAT_CLASS_TEMPERATURE:
        return m_temperatureFactor;
    default:
        return m_pressureFactor;
    }
}

// The three texts are shared by groups of kinds, so setting one for a single integer kind changes
// it for all of them.
short CFormat::setMissingText(std::uint8_t valueKind, const char* text)
{
    char* target = nullptr;
    if (valueKind >= FORMAT_KIND_UINT16 && valueKind <= FORMAT_KIND_ZERO)
        target = m_missingInteger;
    else if (valueKind >= FORMAT_KIND_DOUBLE && valueKind <= FORMAT_KIND_FLOAT)
        target = m_missingDouble;
    else if (valueKind == FORMAT_KIND_TEXT || valueKind == FORMAT_KIND_CHAR)
        target = m_missingText;
    else
        return FORMAT_RC_SELECTOR;
    return copyBounded(target, MISSING_TEXT_SIZE, text) ? FORMAT_RC_DONE : FORMAT_RC_FULL;
}

// Unlike the setter this rejects nothing: a kind outside the two numeric ranges reads the text
// entry.
const char* CFormat::getMissingText(std::uint8_t valueKind) const
{
    if (valueKind >= FORMAT_KIND_UINT16 && valueKind <= FORMAT_KIND_ZERO)
        return m_missingInteger;
    if (valueKind >= FORMAT_KIND_DOUBLE && valueKind <= FORMAT_KIND_FLOAT)
        return m_missingDouble;
    return m_missingText;
}

short CFormat::setName(const char* name)
{
    return copyBounded(m_name, NAME_SIZE, name) ? FORMAT_RC_DONE : FORMAT_RC_FULL;
}

FormatLineT* CFormat::getLine(std::size_t index)
{
    // Checked against the line count, not the vector size, because slots left from an earlier
    // format may lie behind the last line.
    return index < m_lineCount ? &m_lines[index] : nullptr;
}
