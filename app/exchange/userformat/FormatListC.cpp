#include "app/exchange/userformat/FormatListC.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/exchange/userformat/CFormat.h"
#include "app/framework/DevFacade.h"

namespace
{
constexpr unsigned short FRT_TEXT_INSTRUMENT_TYPE = 13;
constexpr std::size_t FRT_V1_TEXT_LIMIT = FormatLineT::TEXT_SIZE - 1;
constexpr std::size_t FRT_V2_REST_LIMIT = 1526;
constexpr std::size_t FRT_NAME_LIMIT = 200;
constexpr std::size_t FRT_MISSING_LIMIT = 199;

char g_frtText[FormatListC::TEXT_BUFFER_SIZE];
std::size_t g_frtLength = 0;
FormatEntryT g_frtCurrent;

// The text cut to size - 1 characters and terminated.
void copyCut(char* target, std::size_t size, const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    const std::size_t kept = length < size - 1 ? length : size - 1;
    if (kept > 0)
        std::memcpy(target, text, kept);
    target[kept] = '\0';
}

bool frtSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool frtDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

const char* skipSpace(const char* p)
{
    while (*p != '\0' && frtSpace(*p))
        ++p;
    return p;
}

// count digits at p as a decimal number; false when one is not a digit.
bool readDigits(const char*& p, int count, std::int32_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i)
    {
        if (!frtDigit(p[i]))
            return false;
        value = value * 10 + (p[i] - '0');
    }
    p += count;
    return true;
}

// The quoted text from p (just past the opening quote) to the closing quote,
// decoded; p ends past the closing quote. 19 when the line ends first, 2
// when the text is longer than limit.
short readQuoted(const char*& p, char* text, std::size_t limit)
{
    std::size_t length = 0;
    while (*p != '"')
    {
        if (*p == '\0')
            return FORMAT_RC_SYNTAX;
        if (length >= limit)
            return FORMAT_RC_SYNTAX;
        text[length++] = FormatListC::decodeTextChar(*p);
        ++p;
    }
    text[length] = '\0';
    ++p;
    return FORMAT_RC_DONE;
}

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

std::int32_t v2LetterCode(char c)
{
    switch (c)
    {
    case 'C':
        return 12;
    case 'F':
        return 14;
    case 'J':
        return 13;
    case 'M':
        return 10;
    case 'O':
        return 19;
    case 'S':
        return 11;
    default:
        return -1;
    }
}

// A number read as "%lf%c" would: the value, and the character after it
// ('\0' when none).
bool readNumber(const char* p, double& value, char& after)
{
    p = skipSpace(p);
    char* end = nullptr;
    value = std::strtod(p, &end);
    if (end == p)
        return false;
    after = *end;
    return true;
}
} // namespace

FormatListC::FormatListC() : m_format(&CFormat::instance())
{
}

const char* FormatListC::getTextBuffer()
{
    return g_frtText;
}

std::size_t FormatListC::getTextLength()
{
    return g_frtLength;
}

FormatEntryT& FormatListC::currentEntry()
{
    return g_frtCurrent;
}

std::int32_t FormatListC::decodeLineCode(char first, char second)
{
    if (frtDigit(first) && frtDigit(second))
        return (first - '0') * 10 + (second - '0');
    if (!std::isalpha(static_cast<unsigned char>(first)))
        return -1;
    const std::int32_t letter = std::toupper(static_cast<unsigned char>(first)) - 'A';
    std::int32_t digit = -1;
    if (frtDigit(second))
        digit = second - '0';
    else if (second >= 'A' && second <= 'Z')
        digit = second - 'A' + 10;
    else if (second >= 'a' && second <= 'z')
        digit = second - 'a' + 10;
    if (letter < 0 || letter > 25 || digit < 0)
        return -1;
    return 100 + 36 * letter + digit;
}

std::uint8_t FormatListC::getInstrumentWidth(const char* line)
{
    char type[DEV_SYS_TEXT_SIZE + 8] = {};
    if (devGetSysAscii(FRT_TEXT_INSTRUMENT_TYPE, type) != 0 || type[0] == '\0')
        return 4;
    char prefixed[sizeof type + 4] = "@i:";
    std::strncat(prefixed, type, sizeof prefixed - 4);
    const std::size_t length = std::strlen(line);
    for (const char* name : {static_cast<const char*>(type), static_cast<const char*>(prefixed)})
        if (length <= std::strlen(name) && std::strncmp(name, line, length) == 0)
            return 3;
    return 4;
}

char FormatListC::decodeTextChar(char c)
{
    switch (c)
    {
    case 0x12:
        return '\n';
    case 0x13:
        return '"';
    case 0x14:
        return '\r';
    default:
        return c;
    }
}

bool FormatListC::appendTextLine(const char* line, std::size_t length)
{
    // The line, its two zero bytes, and room for the closing 0x1A.
    if (g_frtLength + length + 3 > TEXT_BUFFER_SIZE)
        return false;
    std::memcpy(g_frtText + g_frtLength, line, length);
    g_frtLength += length;
    g_frtText[g_frtLength++] = '\0';
    g_frtText[g_frtLength++] = '\0';
    return true;
}

void FormatListC::endFormatText()
{
    if (g_frtLength < TEXT_BUFFER_SIZE)
        g_frtText[g_frtLength] = END_OF_TEXT;
}

bool FormatListC::firstUse(const char* directive)
{
    const std::uint32_t key = static_cast<std::uint8_t>(directive[0]) << 16 |
                              static_cast<std::uint8_t>(directive[1]) << 8 | static_cast<std::uint8_t>(directive[2]);
    for (std::size_t i = 0; i < m_seenCount; ++i)
        if (m_seen[i] == key)
            return false;
    if (m_seenCount < sizeof m_seen / sizeof m_seen[0])
        m_seen[m_seenCount++] = key;
    return true;
}

short FormatListC::checkHeader(const char* line)
{
    if (m_format == nullptr)
        return STEP_NOT_READY;
    if (line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    m_lineOffset = 0;
    if (startsWith(line, "@t:FRT"))
        m_version = 1;
    else if (startsWith(line, "@frt_orig"))
        m_version = 2;
    else if (line[0] != '@')
    {
        m_version = 2;
        m_lineOffset = 1;
    }
    else
        return STEP_BAD_HEADER;
    m_headerRead = true;
    return FORMAT_RC_DONE;
}

short FormatListC::readInstrumentLine(const char* line)
{
    if (line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    m_fieldWidth = getInstrumentWidth(line);
    m_instrumentRead = true;
    return FORMAT_RC_DONE;
}

short FormatListC::readFormatLine(const char* line, int lineNumber)
{
    if (line == nullptr)
        return LINE_SYNTAX;
    const std::size_t length = std::strlen(line);
    if (length > MAX_LINE_LENGTH)
        return LINE_SYNTAX;
    short step = FORMAT_RC_DONE;
    if (lineNumber == 0)
    {
        if (m_format != nullptr)
            m_format->reset();
        g_frtLength = 0;
        m_headerRead = false;
        m_instrumentRead = false;
        m_seenCount = 0;
        m_version = 1;
        m_fieldWidth = 3;
        step = checkHeader(line);
        if (step == STEP_BAD_HEADER)
            return LINE_BAD_HEADER;
        if (m_lineOffset == 1 && !appendTextLine("@frt_orig", 9))
            return LINE_FULL;
    }
    if (!appendTextLine(line, length))
        return LINE_FULL;
    if (!m_headerRead)
        return LINE_ACCEPTED;
    const int number = lineNumber + m_lineOffset;
    if (number == 0)
        return LINE_ACCEPTED;
    if (m_version == 1)
    {
        if (number == 1)
            step = readInstrumentLine(line);
        else if (number == 2)
            g_frtCurrent.loadError = 0;
        if (number == 9)
        {
            std::memset(g_frtCurrent.name, 0, sizeof g_frtCurrent.name);
            copyCut(g_frtCurrent.name, FormatEntryT::NAME_SIZE, m_format->getName());
            g_frtCurrent.kind = FormatEntryT::KIND_USER;
            g_frtCurrent.content = 0;
        }
        if (number == 8 || number >= 10)
            step = parseFormatLine(line);
    }
    else
    {
        if (number == 2)
        {
            g_frtCurrent.loadError = 0;
            std::memset(g_frtCurrent.name, 0, sizeof g_frtCurrent.name);
            copyCut(g_frtCurrent.name, FormatEntryT::NAME_SIZE, m_format->getName());
            g_frtCurrent.kind = FormatEntryT::KIND_USER;
            g_frtCurrent.content = 1;
        }
        step = parseFormatLine(line);
    }
    switch (step)
    {
    case FORMAT_RC_FULL:
        return LINE_FULL;
    case FORMAT_RC_SYNTAX:
        return LINE_SYNTAX;
    case STEP_BAD_HEADER:
        return LINE_BAD_HEADER;
    default:
        // What the line applied before a refused item or the like stays.
        return LINE_ACCEPTED;
    }
}

bool FormatListC::parseFormatText(const char* text)
{
    if (text == nullptr)
        return false;
    char line[MAX_LINE_LENGTH + 2];
    std::size_t at = 0;
    int number = 0;
    bool ok = true;
    while (ok)
    {
        if (at >= MAX_FILE_SIZE)
        {
            ok = false;
            break;
        }
        if (text[at] == END_OF_TEXT)
            break;
        std::size_t length = 0;
        bool tooLong = false;
        while (text[at] != '\n' && text[at] != END_OF_TEXT && at < MAX_FILE_SIZE)
        {
            if (length <= MAX_LINE_LENGTH)
                line[length++] = text[at];
            else
                tooLong = true;
            ++at;
        }
        if (at >= MAX_FILE_SIZE)
        {
            ok = false;
            break;
        }
        if (length > 0 && line[length - 1] == '\r' && text[at] == '\n')
            --length;
        if (length > MAX_LINE_LENGTH)
            tooLong = true;
        line[length] = '\0';
        if (tooLong || std::memchr(line, '\0', length) != nullptr)
        {
            ok = false;
            break;
        }
        if (text[at] == '\n')
            ++at;
        ok = readFormatLine(line, number++) == LINE_ACCEPTED;
    }
    endFormatText();
    return ok && number > 0;
}

short FormatListC::parseFormatLine(const char* line)
{
    if (m_format == nullptr || !m_headerRead)
        return STEP_NOT_READY;
    if (line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    const char* p = skipSpace(line);
    if (*p == '\0')
        return FORMAT_RC_DONE;
    return m_version == 1 ? parseVersion1Line(p) : parseVersion2Line(p);
}

short FormatListC::parseVersion1Line(const char* p)
{
    if (!m_instrumentRead)
        return STEP_BEFORE_INSTRUMENT;
    if (p[0] == '/' && p[1] == '/')
        return FORMAT_RC_DONE;
    if (p[0] == '$')
        return parseVersion1Format(p);
    const auto classOf = [](char c) -> std::uint8_t {
        return c == 'W' ? 1 : c == 'L' ? 2 : c == 'T' ? 3 : c == 'P' ? 4 : 0;
    };
    if (p[0] == '%' && p[1] == 'N')
    {
        if (!firstUse("%N "))
            return FORMAT_RC_SYNTAX;
        const char* name = skipSpace(p + 2);
        if (std::strlen(name) > FRT_NAME_LIMIT)
            return FORMAT_RC_SYNTAX;
        return m_format->setName(name) == FORMAT_RC_DONE ? FORMAT_RC_DONE : FORMAT_RC_SYNTAX;
    }
    if (p[0] == '#' && classOf(p[1]) != 0)
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        const char* letter = skipSpace(p + 2);
        if (!firstUse(directive) || *letter == '\0')
            return FORMAT_RC_SYNTAX;
        m_format->setUnitLetter(classOf(p[1]), *letter);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '&' && classOf(p[1]) != 0)
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        double value = 0.0;
        char after = '\0';
        if (!firstUse(directive) || !readNumber(p + 2, value, after))
            return FORMAT_RC_SYNTAX;
        m_format->setScaleFactor(classOf(p[1]), value);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '@' && p[1] == 'D' && (p[2] == 'd' || p[2] == 'f' || p[2] == 's'))
    {
        if (!firstUse(p) || std::strlen(p + 3) > FRT_MISSING_LIMIT)
            return FORMAT_RC_SYNTAX;
        const std::uint8_t kind = p[2] == 'd' ? FORMAT_KIND_INT32 : p[2] == 'f' ? FORMAT_KIND_DOUBLE : FORMAT_KIND_TEXT;
        return m_format->setMissingText(kind, p + 3) == FORMAT_RC_DONE ? FORMAT_RC_DONE : FORMAT_RC_SYNTAX;
    }
    return FORMAT_RC_SYNTAX;
}

short FormatListC::parseVersion1Format(const char* p)
{
    ++p;
    std::int32_t kind = 0, type = 0, code = 0, number = 0;
    if (!readDigits(p, 1, kind) || !readDigits(p, 1, type))
        return FORMAT_RC_SYNTAX;
    if (kind == 3)
    {
        if (!readDigits(p, 4, code))
            return FORMAT_RC_SYNTAX;
    }
    else
    {
        if (p[0] == '\0' || p[1] == '\0')
            return FORMAT_RC_SYNTAX;
        code = decodeLineCode(p[0], p[1]);
        if (code < 0)
            return FORMAT_RC_SYNTAX;
        p += 2;
    }
    if (!readDigits(p, 3, number))
        return FORMAT_RC_SYNTAX;
    p = skipSpace(p);
    if (*p != '"')
        return FORMAT_RC_SYNTAX;
    ++p;
    char text[FormatLineT::TEXT_SIZE];
    if (readQuoted(p, text, FRT_V1_TEXT_LIMIT) != FORMAT_RC_DONE)
        return FORMAT_RC_SYNTAX;
    if ((type == 4 || type == 5) && *p != '\0')
        return FORMAT_RC_SYNTAX;
    if (kind != 3 && type == 3 && *p != ';')
        return FORMAT_RC_SYNTAX;
    FormatLineKeyT key;
    key.kind = static_cast<std::uint8_t>(kind);
    key.type = static_cast<std::uint8_t>(type);
    key.code = code;
    key.number = static_cast<std::uint16_t>(number);
    FormatLineT* line = nullptr;
    if (m_format->addLine(key, line) != FORMAT_RC_DONE)
        return FORMAT_RC_FULL;
    line->setText(text);
    const int idDigits = m_fieldWidth == 3 ? 3 : 4;
    while (*p != '\0' && *p != ';')
    {
        std::int32_t unitClass = 0, valueKind = 0, unit = 0, flags = 0, id = 0;
        if (!readDigits(p, 1, unitClass) || !readDigits(p, 2, valueKind) || !readDigits(p, 2, unit) ||
            !readDigits(p, m_fieldWidth == 3 ? 1 : 2, flags) || !readDigits(p, idDigits, id))
            return FORMAT_RC_SYNTAX;
        if (unitClass != 0 && unit > 1 && (unit < 10 * unitClass || unit > 10 * unitClass + 9))
            return FORMAT_RC_SYNTAX;
        FormatFieldT field;
        field.unitClass = static_cast<std::uint8_t>(unitClass);
        field.valueKind = static_cast<std::uint8_t>(valueKind);
        field.unit = static_cast<std::uint8_t>(unit);
        field.flags = static_cast<std::uint32_t>(flags);
        field.valueId = static_cast<std::uint16_t>(id);
        if (line->addField(field) != FORMAT_RC_DONE)
            return FORMAT_RC_FULL;
    }
    if (*p != ';')
        return FORMAT_RC_DONE;
    if (type == 2)
        return FORMAT_RC_SYNTAX;
    ++p;
    const int itemDigits = m_fieldWidth == 3 ? 3 : 5;
    while (*p != '\0')
    {
        std::int32_t item = 0;
        if (!readDigits(p, itemDigits, item))
            return FORMAT_RC_SYNTAX;
        const short added = line->addItem(static_cast<std::uint32_t>(item));
        if (added != FORMAT_RC_DONE)
            return added;
    }
    return FORMAT_RC_DONE;
}

short FormatListC::parseVersion2Line(const char* p)
{
    if (p[0] == '#' && (p[1] == 'L' || p[1] == 'W'))
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        const char* letter = skipSpace(p + 2);
        const char* allowed = p[1] == 'L' ? "FMX" : "DGRSX";
        if (!firstUse(directive) || *letter == '\0' || std::strchr(allowed, *letter) == nullptr)
            return FORMAT_RC_SYNTAX;
        m_format->setUnitLetter(p[1] == 'L' ? FORMAT_CLASS_LENGTH : FORMAT_CLASS_ANGLE, *letter);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '%' && p[1] == 'N')
    {
        if (!firstUse("%N "))
            return FORMAT_RC_SYNTAX;
        const char* name = skipSpace(p + 2);
        if (std::strlen(name) > FRT_NAME_LIMIT)
            return FORMAT_RC_SYNTAX;
        return m_format->setName(name) == FORMAT_RC_DONE ? FORMAT_RC_DONE : FORMAT_RC_SYNTAX;
    }
    if (p[0] == '&' && (p[1] == 'C' || p[1] == 'P'))
        return FORMAT_RC_DONE;
    if (p[0] == '&' && (p[1] == 'L' || p[1] == 'W'))
    {
        const char directive[4] = {p[0], p[1], ' ', '\0'};
        double value = 0.0;
        char after = '\0';
        if (!firstUse(directive) || !readNumber(p + 2, value, after) || after != '\0')
            return FORMAT_RC_SYNTAX;
        m_format->setScaleFactor(p[1] == 'L' ? FORMAT_CLASS_LENGTH : FORMAT_CLASS_ANGLE, value);
        return FORMAT_RC_DONE;
    }
    if (p[0] == '$')
        return parseVersion2Record(p + 1);
    if (p[0] == '@' && p[1] == 'A')
    {
        const std::uint32_t items[] = {103, 102, 106, 101, 104};
        const char* letters = "AFRST";
        const char* at = p[2] != '\0' ? std::strchr(letters, p[2]) : nullptr;
        if (at == nullptr)
            return FORMAT_RC_SYNTAX;
        return parseVersion2Quoted(p + 3, 3, 0, items[at - letters]);
    }
    if (p[0] == '@' && p[1] == 'B' && (p[2] == 'A' || p[2] == 'E'))
        return parseVersion2Quoted(p + 3, p[2] == 'A' ? 4 : 5, 0, 0);
    if (p[0] == '@' && p[1] == '_')
    {
        const std::int32_t code = v2LetterCode(p[2]);
        if (code < 0)
            return FORMAT_RC_SYNTAX;
        return parseVersion2Quoted(p + 3, 2, code, 0);
    }
    return FORMAT_RC_SYNTAX;
}

short FormatListC::parseVersion2Quoted(const char* p, std::uint8_t type, std::int32_t code, std::uint32_t item)
{
    if (*p != '"')
        return FORMAT_RC_SYNTAX;
    ++p;
    char text[FormatLineT::TEXT_SIZE];
    if (readQuoted(p, text, FRT_V1_TEXT_LIMIT) != FORMAT_RC_DONE)
        return FORMAT_RC_SYNTAX;
    FormatLineKeyT key;
    key.kind = 1;
    key.type = type;
    key.code = code;
    FormatLineT* line = nullptr;
    if (m_format->addLine(key, line) != FORMAT_RC_DONE)
        return FORMAT_RC_FULL;
    line->setText(text);
    return item != 0 ? line->addItem(item) : FORMAT_RC_DONE;
}

short FormatListC::parseVersion2Record(const char* p)
{
    p = skipSpace(p);
    const std::int32_t code = v2LetterCode(*p);
    if (code < 0)
        return FORMAT_RC_SYNTAX;
    p = skipSpace(p + 1);
    if (*p != '"')
        return FORMAT_RC_SYNTAX;
    ++p;
    if (std::strlen(p) > FRT_V2_REST_LIMIT)
        return FORMAT_RC_SYNTAX;
    char text[FormatLineT::TEXT_SIZE];
    if (readQuoted(p, text, FRT_V1_TEXT_LIMIT) != FORMAT_RC_DONE)
        return FORMAT_RC_SYNTAX;
    FormatLineKeyT key;
    key.kind = 1;
    key.type = 7;
    key.code = code;
    FormatLineT* line = nullptr;
    if (m_format->addLine(key, line) != FORMAT_RC_DONE)
        return FORMAT_RC_FULL;
    line->setText(text);
    while (*p != '\0')
    {
        std::int32_t id = 0;
        if (!readDigits(p, 3, id))
            return FORMAT_RC_SYNTAX;
        FormatFieldT field;
        field.unitClass = FORMAT_CLASS_NONE;
        field.unit = FORMAT_UNIT_LETTER;
        field.flags = FIELD_SCALE;
        field.valueId = static_cast<std::uint16_t>(id);
        if (line->addField(field) != FORMAT_RC_DONE)
            return FORMAT_RC_FULL;
    }
    return FORMAT_RC_DONE;
}
