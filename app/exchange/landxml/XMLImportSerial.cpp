#include "app/exchange/landxml/XMLImportSerial.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/PoolValues.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSReadWatchC.h"
#include "platform/CoreTypes.h"

namespace
{
// Blanks, tabs and line ends all separate names, attributes and numbers:
// pretty-printed files put them anywhere.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string cut(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

struct AttributeT
{
    std::string name;
    std::string value;
};

// The next attribute of the tag text [pos, end): false when none is left.
bool nextAttribute(const std::string& text, std::size_t& pos, std::size_t end, AttributeT& out)
{
    while (pos < end)
    {
        while (pos < end && isSpace(text[pos]))
            ++pos;
        const std::size_t nameStart = pos;
        while (pos < end && text[pos] != '=' && !isSpace(text[pos]))
            ++pos;
        const std::size_t nameEnd = pos;
        while (pos < end && isSpace(text[pos]))
            ++pos;
        if (pos >= end)
            return false;
        if (text[pos] != '=' || nameEnd == nameStart)
        {
            // A stray character ('/' of an empty element, a name without a
            // value): passed over.
            if (nameEnd == nameStart)
                ++pos;
            continue;
        }
        ++pos;
        while (pos < end && isSpace(text[pos]))
            ++pos;
        if (pos >= end || (text[pos] != '"' && text[pos] != '\''))
            return false;
        const char quote = text[pos++];
        const std::size_t valueEnd = text.find(quote, pos);
        if (valueEnd == std::string::npos || valueEnd > end)
            return false;
        out.name = cut(text.substr(nameStart, nameEnd - nameStart), XMLImportSerial::NAME_LIMIT);
        out.value = cut(text.substr(pos, valueEnd - pos), XMLImportSerial::NAME_LIMIT);
        pos = valueEnd + 1;
        return true;
    }
    return false;
}

// The tag's name: up to its first blank, every '/' left out.
std::string tagName(const std::string& markup, std::size_t& nameEnd)
{
    std::string name;
    std::size_t pos = 0;
    while (pos < markup.size() && !isSpace(markup[pos]))
    {
        if (markup[pos] != '/')
            name += markup[pos];
        ++pos;
    }
    nameEnd = pos;
    return name;
}

// The character reference at text[at] ("&#...;"): its code and length, or
// false when it is none (or names no character).
bool characterReference(const std::string& text, std::size_t at, unsigned long& code, std::size_t& length)
{
    if (text.compare(at, 2, "&#") != 0)
        return false;
    std::size_t pos = at + 2;
    const bool hex = pos < text.size() && text[pos] == 'x';
    if (hex)
        ++pos;
    const std::size_t digits = pos;
    code = 0;
    for (; pos < text.size() && pos - digits < 8; ++pos)
    {
        const char c = text[pos];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    if (pos == digits || pos >= text.size() || text[pos] != ';')
        return false;
    // XML's characters: no zero, no surrogate, nothing past U+10FFFF.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return false;
    length = pos + 1 - at;
    return true;
}

// The character as the reader keeps text: Latin-1 up to U+00FF (as the
// folded UTF-8), its UTF-8 bytes beyond.
void appendCharacter(std::string& out, unsigned long code)
{
    if (code <= 0xFF)
        out += static_cast<char>(code);
    else if (code <= 0x7FF)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code <= 0xFFFF)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isPrefixOf(const std::string& text, const char* whole)
{
    return text.size() <= std::strlen(whole) && std::strncmp(whole, text.c_str(), text.size()) == 0;
}
} // namespace

XMLImportSerial::XMLImportSerial(const char* jobName)
{
    if (jobName != nullptr)
        std::snprintf(m_jobName, sizeof m_jobName, "%s", jobName);
}

XMLImportSerial::~XMLImportSerial() = default;

std::string XMLImportSerial::replaceEntities(const std::string& text)
{
    static const struct
    {
        const char* entity;
        char c;
    } entities[] = {{"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        if (text[i] == '&')
        {
            unsigned long code = 0;
            std::size_t length = 0;
            if (characterReference(text, i, code, length))
            {
                appendCharacter(out, code);
                i += length;
                continue;
            }
            for (const auto& e : entities)
            {
                const std::size_t n = std::strlen(e.entity);
                if (text.compare(i, n, e.entity) == 0)
                {
                    out += e.c;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

void XMLImportSerial::fold(const char* text, std::size_t length, std::string& out)
{
    // The two-byte UTF-8 forms of U+0080 to U+00FF become their Latin-1
    // byte, each byte once, as it arrives; a form cut between two chunks
    // is folded when its second byte comes.
    out.reserve(out.size() + length + 1);
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (m_foldLead != 0)
        {
            const unsigned char lead = static_cast<unsigned char>(m_foldLead);
            m_foldLead = 0;
            if (c >= 0x80 && c <= 0xBF)
            {
                out += static_cast<char>(lead == 0xC2 ? c : c + 64);
                continue;
            }
            out += static_cast<char>(lead);
        }
        if (c == 0xC2 || c == 0xC3)
        {
            m_foldLead = static_cast<char>(c);
            continue;
        }
        out += static_cast<char>(c);
    }
}

std::int32_t XMLImportSerial::importLine(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                                         char* conflictId)
{
    if (text == nullptr)
        return RESULT_OK;
    return take(text, std::strlen(text), true, importedCount, conflictMode, conflictId);
}

std::int32_t XMLImportSerial::importPart(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                                         char* conflictId)
{
    if (text == nullptr)
        return RESULT_OK;
    return take(text, std::strlen(text), false, importedCount, conflictMode, conflictId);
}

std::int32_t XMLImportSerial::take(const char* text, std::size_t length, bool lineEnd, std::int32_t& importedCount,
                                   std::int32_t& conflictMode, char* conflictId)
{
    if (m_failed != RESULT_OK)
        return m_failed;
    std::string bytes;
    std::int32_t result = RESULT_OK;
    if (m_asked)
    {
        // The caller answered the question (or the point found no id) and
        // goes on: the point is stored again with the mode it gives, then
        // the rest of the chunk it stopped in; the same chunk handed in
        // again is not read twice.
        m_asked = false;
        const bool same = m_askedChunk.size() == length && m_askedChunk.compare(0, length, text, length) == 0;
        result = storePending(importedCount, conflictMode, conflictId);
        if (result == RESULT_CONFLICT || result == RESULT_NOT_TAKEN)
        {
            m_asked = true;
            return result;
        }
        m_point.reset();
        bytes.swap(m_askedRest);
        if (!same && !prepare(text, length, lineEnd, bytes))
            return RESULT_NOT_TAKEN;
    }
    else if (!prepare(text, length, lineEnd, bytes))
        return RESULT_NOT_TAKEN;
    std::size_t at = 0;
    run(bytes, at, result, importedCount, conflictMode, conflictId, text, length);
    return m_failed != RESULT_OK ? m_failed : result;
}

bool XMLImportSerial::prepare(const char* text, std::size_t length, bool lineEnd, std::string& bytes)
{
    const char* p = text;
    const char* end = text + length;
    // The byte-order mark: before every line (a file's first line) and
    // before the first piece of a file.
    if ((lineEnd || m_atStart) && length >= 3 && static_cast<unsigned char>(p[0]) == 0xEF &&
        static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF)
        p += 3;
    m_atStart = false;
    if (lineEnd)
    {
        const char* q = p;
        while (q < end && (*q == ' ' || *q == '\t'))
            ++q;
        if (q == end)
            return true;
        if (!m_started)
        {
            if (*q != '<')
                return false;
            p = q;
        }
    }
    else if (!m_started)
    {
        // Blanks and line ends before the first tag count their lines only.
        while (p < end && isSpace(*p))
        {
            if (*p == '\n')
                ++m_line;
            ++p;
        }
        if (p == end)
            return true;
        if (*p != '<')
            return false;
    }
    m_started = true;
    fold(p, static_cast<std::size_t>(end - p), bytes);
    // A chunk handed in without its line end ends with one: a tag or its
    // numbers split over lines read the same as on one line.
    if (lineEnd && text[length - 1] != '\n' && text[length - 1] != '\r')
        fold("\n", 1, bytes);
    return true;
}

void XMLImportSerial::run(const std::string& bytes, std::size_t& at, std::int32_t& result,
                          std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId,
                          const char* chunk, std::size_t chunkLength)
{
    while (at < bytes.size())
    {
        bool stop = false;
        const std::int32_t stepped = step(bytes[at++], stop, importedCount, conflictMode, conflictId);
        if (stepped != RESULT_OK)
            result = stepped;
        if (m_failed != RESULT_OK)
            return;
        if (!stop)
            continue;
        if (stepped == RESULT_CONFLICT || stepped == RESULT_NOT_TAKEN)
        {
            // The rest waits for the answer, this point first.
            m_asked = true;
            m_askedChunk.assign(chunk, chunkLength);
            m_askedRest = bytes.substr(at);
        }
        return;
    }
}

std::int32_t XMLImportSerial::step(char c, bool& stop, std::int32_t& importedCount, std::int32_t& conflictMode,
                                   char* conflictId)
{
    if (c == '\n')
        ++m_line;
    std::int32_t result = RESULT_OK;
    switch (m_lex)
    {
    case LEX_TEXT:
        if (c == '<')
        {
            m_lex = LEX_OPEN;
            m_markup.clear();
            m_markupOver = false;
            m_nameDone = false;
            m_quote = 0;
            m_marks = 0;
            m_depth = 0;
            m_markupLine = m_line;
        }
        else if (m_inPoint)
            textByte(c);
        else if (!isSpace(c))
            m_rootClosed = false;
        break;
    case LEX_OPEN:
        if (c == '!')
        {
            m_lex = LEX_BANG;
            m_markup = "!";
            break;
        }
        if (c == '?')
        {
            // A processing instruction, in a point's text too.
            m_lex = LEX_PI;
            break;
        }
        // A tag: the point before it is complete.
        m_lex = LEX_TAG;
        if (m_inPoint)
        {
            result = endPoint(importedCount, conflictMode, conflictId);
            stop = result == RESULT_CONFLICT || result == RESULT_NOT_TAKEN;
        }
        if (c == '>')
            m_lex = LEX_TEXT; // "<>": no tag
        else
            tagByte(c);
        break;
    case LEX_BANG:
        m_markup += c;
        if (m_markup == "!--")
        {
            m_lex = LEX_COMMENT;
            m_marks = 0;
        }
        else if (m_markup == "![CDATA[")
        {
            m_lex = LEX_CDATA;
            m_marks = 0;
        }
        else if (!isPrefixOf(m_markup, "!--") && !isPrefixOf(m_markup, "![CDATA["))
        {
            // A declaration (the document type): passed over whole, its
            // internal subset too; nothing declared there is ever used.
            m_lex = LEX_DECL;
            m_rootClosed = false;
            const std::string seen = m_markup.substr(1);
            for (const char d : seen)
                if (m_lex == LEX_DECL)
                    declByte(d);
            if (m_inPoint)
            {
                result = endPoint(importedCount, conflictMode, conflictId);
                stop = result == RESULT_CONFLICT || result == RESULT_NOT_TAKEN;
            }
        }
        break;
    case LEX_COMMENT:
        if (c == '-')
            m_marks = m_marks < 2 ? m_marks + 1 : 2;
        else if (c == '>' && m_marks >= 2)
            m_lex = LEX_TEXT;
        else
            m_marks = 0;
        break;
    case LEX_PI:
        if (c == '>' && m_marks > 0)
            m_lex = LEX_TEXT;
        else
            m_marks = c == '?' ? 1 : 0;
        break;
    case LEX_CDATA:
        // The section's text is text: a point's numbers may stand in it.
        if (c == ']')
        {
            if (m_marks == 2 && m_inPoint)
                textByte(']');
            m_marks = m_marks < 2 ? m_marks + 1 : 2;
        }
        else if (c == '>' && m_marks == 2)
            m_lex = LEX_TEXT;
        else
        {
            for (; m_marks > 0; --m_marks)
                if (m_inPoint)
                    textByte(']');
            if (m_inPoint)
                textByte(c);
        }
        break;
    case LEX_DECL:
        declByte(c);
        break;
    case LEX_TAG:
    case LEX_TAG_SKIP:
        if (m_quote != 0)
        {
            if (c == m_quote)
                m_quote = 0;
            if (m_lex == LEX_TAG)
                tagByte(c);
        }
        else if (c == '<')
        {
            // No tag holds a '<' outside its quotes: this is no XML.
            m_failed = RESULT_NO_TAG;
            result = RESULT_NO_TAG;
            stop = true;
        }
        else if (c == '>')
        {
            if (m_lex == LEX_TAG)
            {
                const std::int32_t tag = tagComplete(importedCount, conflictMode, conflictId);
                if (tag != RESULT_OK)
                    result = tag;
                stop = result == RESULT_CONFLICT || result == RESULT_NOT_TAKEN;
            }
            else
            {
                m_lex = LEX_TEXT;
                m_rootClosed = false;
            }
        }
        else
        {
            if (c == '"' || c == '\'')
                m_quote = c;
            if (m_lex == LEX_TAG)
                tagByte(c);
        }
        break;
    }
    return result;
}

void XMLImportSerial::declByte(char c)
{
    if (m_quote != 0)
    {
        if (c == m_quote)
            m_quote = 0;
        return;
    }
    if (c == '"' || c == '\'')
        m_quote = c;
    else if (c == '[')
        ++m_depth;
    else if (c == ']')
        --m_depth;
    else if (c == '>' && m_depth <= 0)
        m_lex = LEX_TEXT;
}

void XMLImportSerial::tagByte(char c)
{
    if (m_markup.size() < PENDING_LIMIT)
        m_markup += c;
    else
        m_markupOver = true;
    if (m_nameDone)
        return;
    if (isSpace(c) || m_markup.size() > TAG_NAME_LIMIT + 1)
        decideTag();
}

void XMLImportSerial::decideTag()
{
    // Only the tags the reader reads are held; any other is passed over
    // without keeping its text, however long it is.
    m_nameDone = true;
    std::size_t nameEnd = 0;
    const std::string name = tagName(m_markup, nameEnd);
    const bool endTag = !m_markup.empty() && m_markup[0] == '/';
    const bool read = name.size() <= TAG_NAME_LIMIT &&
                      (name == "Metric" || name == "Imperial" || (!endTag && name == "CgPoint") ||
                       (endTag && name == "LandXML"));
    if (!read)
    {
        m_lex = LEX_TAG_SKIP;
        m_rootClosed = false;
    }
}

std::int32_t XMLImportSerial::tagComplete(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId)
{
    if (!m_nameDone)
        decideTag();
    if (m_lex == LEX_TAG_SKIP)
    {
        m_lex = LEX_TEXT;
        return RESULT_OK;
    }
    m_lex = LEX_TEXT;
    std::size_t nameEnd = 0;
    const std::string name = tagName(m_markup, nameEnd);
    const bool endTag = m_markup[0] == '/';
    m_rootClosed = endTag && name == "LandXML";
    if (name == "Metric" || name == "Imperial")
    {
        // A unit that could not be held whole is not guessed at.
        if (m_markupOver)
        {
            m_failed = RESULT_NOT_TAKEN;
            return RESULT_NOT_TAKEN;
        }
        readUnit(nameEnd);
        return RESULT_OK;
    }
    if (name != "CgPoint" || endTag)
        return RESULT_OK;
    beginPoint(nameEnd);
    // An empty element has no numbers: its point is complete now.
    if (m_markup.back() == '/')
        return endPoint(importedCount, conflictMode, conflictId);
    return RESULT_OK;
}

void XMLImportSerial::readUnit(std::size_t nameEnd)
{
    AttributeT attribute;
    std::size_t pos = nameEnd;
    while (nextAttribute(m_markup, pos, m_markup.size(), attribute))
    {
        if (attribute.name != "linearUnit")
            continue;
        if (attribute.value == "meter")
            m_unit = 0;
        else if (attribute.value == "USSurveyFoot")
            m_unit = 1;
        else if (attribute.value == "foot")
            m_unit = 2;
    }
}

void XMLImportSerial::beginPoint(std::size_t nameEnd)
{
    m_point = std::make_unique<FSFixedPointC>();
    m_point->setJobName(m_jobName);
    m_point->setPointClass(0);
    m_inPoint = true;
    m_pointBad = m_markupOver;
    m_pointLine = m_markupLine;
    m_token.clear();
    m_valueCount = 0;
    for (double& value : m_values)
        value = INVALID_DOUBLE;
    AttributeT attribute;
    std::size_t pos = nameEnd;
    std::string name;
    std::string objectId;
    bool named = false;
    while (nextAttribute(m_markup, pos, m_markup.size(), attribute))
    {
        if (attribute.name == "name")
        {
            name = attribute.value;
            named = true;
        }
        else if (attribute.name == "oID")
            objectId = attribute.value;
        else if (attribute.name == "desc")
            m_point->setCode(replaceEntities(attribute.value).c_str());
    }
    if (named)
    {
        // The name's '@' starts the suffix the writer gives a repeated id.
        // The system's own documents carry the stored id in oID as well:
        // when the name is that id, alone or with '@' and a number, the id
        // is the oID, so an id that holds '@' itself comes back whole.
        std::string id = name.substr(0, name.find('@'));
        if (!objectId.empty() && name.compare(0, objectId.size(), objectId) == 0)
        {
            const std::string suffix = name.substr(objectId.size());
            const bool keySuffix = suffix.size() > 1 && suffix[0] == '@' &&
                                   suffix.find_first_not_of("0123456789", 1) == std::string::npos;
            if (suffix.empty() || keySuffix)
                id = objectId;
        }
        m_point->setPointId(replaceEntities(id).c_str());
    }
}

void XMLImportSerial::textByte(char c)
{
    if (isSpace(c))
    {
        endToken();
        return;
    }
    if (m_token.size() <= TOKEN_LIMIT)
        m_token += c;
}

void XMLImportSerial::endToken()
{
    if (m_token.empty())
        return;
    if (m_valueCount >= 3)
    {
        // Further tokens are not read.
        m_token.clear();
        return;
    }
    const std::string text = m_token.size() > TOKEN_LIMIT ? std::string() : replaceEntities(m_token);
    m_token.clear();
    double read = 0.0;
    const bool number = readCoordinateText(text.c_str(), read);
    double metres = read;
    if (number && devConvertUnitToSystem(read, SPL_UNIT_DISTANCE, m_unit, metres) != 0)
        metres = read;
    if (!number || !isCoordinateInRange(metres))
        m_pointBad = true;
    m_values[m_valueCount++] = metres;
}

std::int32_t XMLImportSerial::endPoint(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId)
{
    m_inPoint = false;
    endToken();
    if (m_point == nullptr)
        return RESULT_OK;
    m_point->setNorthing(m_values[0]);
    m_point->setEasting(m_values[1]);
    m_point->setHeight(m_values[2]);
    // A number that is none, fewer than two numbers, no id or no job: the
    // point is refused and counted, the import goes on.
    if (m_pointBad || !m_point->checkCoordinates())
    {
        refuse(m_pointLine);
        m_point.reset();
        return RESULT_OK;
    }
    const std::int32_t result = storePending(importedCount, conflictMode, conflictId);
    if (result != RESULT_CONFLICT && result != RESULT_NOT_TAKEN)
        m_point.reset();
    return result;
}

std::int32_t XMLImportSerial::storePending(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId)
{
    if (m_point == nullptr)
        return RESULT_OK;
    const std::int32_t result = storePoint(*m_point, conflictMode, conflictId);
    if (result == RESULT_OK && m_point->isSaved())
        ++importedCount;
    return result;
}

void XMLImportSerial::refuse(std::int32_t line)
{
    ++m_refused;
    if (m_firstRefusedLine == 0)
        m_firstRefusedLine = line;
}

std::int32_t XMLImportSerial::storePoint(FSFixedPointC& point, std::int32_t& conflictMode, char* conflictId)
{
    FSRecordRefT ref;
    const ImportIdLookupT found =
        conflictMode == IMPORT_NO_CHECK ? IMPORT_ID_FREE : lookUpImportedId(m_jobName, point.getPointId(), ref);
    if (found == IMPORT_ID_UNREAD)
        return RESULT_STORE_FAILED;
    if (found == IMPORT_ID_FREE)
        return point.store() ? RESULT_OK : RESULT_STORE_FAILED;
    // The job's file failing the conflict's lookup or delete ends the import
    // as a failed store does: going on would leave the point undecided.
    const FSReadWatchC watch;
    const short stored = storeImportedFixedPoint(point, m_jobName, conflictMode, conflictId);
    if (stored == IMPORT_STORE_FAILED && watch.failed())
        return RESULT_STORE_FAILED;
    switch (stored)
    {
    case IMPORT_STORED:
        return RESULT_OK;
    case IMPORT_REFUSED:
        return RESULT_NOT_TAKEN;
    case IMPORT_SKIPPED:
        return RESULT_SKIPPED;
    case IMPORT_CONFLICT:
        return RESULT_CONFLICT;
    default:
        return RESULT_CONFLICT_FAILED;
    }
}

std::int32_t XMLImportSerial::endOfInput()
{
    if (m_failed != RESULT_OK)
        return RESULT_NO_TAG;
    if (!m_started)
        return RESULT_OK;
    // Inside a tag, a comment or a point, or the root not closed: the
    // text was cut before its end.
    return m_lex == LEX_TEXT && !m_inPoint && m_rootClosed ? RESULT_OK : RESULT_NO_TAG;
}
