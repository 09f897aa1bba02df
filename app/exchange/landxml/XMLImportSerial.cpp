#include "app/exchange/landxml/XMLImportSerial.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSFixedPointC.h"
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

void XMLImportSerial::appendFolded(const char* text, std::size_t length)
{
    // The two-byte UTF-8 forms of U+0080 to U+00FF become their Latin-1
    // byte, each byte once, as it arrives.
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned char next = i + 1 < length ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((c == 0xC2 || c == 0xC3) && next >= 0x80 && next <= 0xBF)
        {
            m_pending += static_cast<char>(c == 0xC2 ? next : next + 64);
            ++i;
            continue;
        }
        m_pending += static_cast<char>(c);
    }
}

std::int32_t XMLImportSerial::importLine(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                                         char* conflictId)
{
    if (text == nullptr)
        return RESULT_OK;
    if (m_asked)
    {
        // The caller answered the conflict and hands the same chunk in
        // again: the scan resumes at the point that asked.
        m_asked = false;
        if (m_askedChunk == text)
        {
            const std::int32_t result = scan(importedCount, conflictMode, conflictId);
            if (result == RESULT_CONFLICT)
                m_asked = true;
            return result;
        }
    }
    const char* p = text;
    if (static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
        static_cast<unsigned char>(p[2]) == 0xBF)
        p += 3;
    const char* q = p;
    while (*q == ' ' || *q == '\t')
        ++q;
    if (*q == '\0')
        return RESULT_OK;
    const char* chunk = *q == '<' ? q : p;
    if (*q != '<' && m_pending.empty())
        return RESULT_NOT_TAKEN;
    const std::size_t length = std::strlen(chunk);
    if (m_pending.empty() && length > PENDING_LIMIT)
        return RESULT_NO_TAG;
    if (m_pending.size() + length > PENDING_LIMIT)
        return RESULT_NOT_TAKEN;
    appendFolded(chunk, length);
    // A chunk handed in without its line end ends with one: a tag or its
    // numbers split over lines read the same as on one line.
    if (chunk[length - 1] != '\n' && chunk[length - 1] != '\r')
        m_pending += '\n';
    const std::int32_t result = scan(importedCount, conflictMode, conflictId);
    if (result == RESULT_CONFLICT)
    {
        m_asked = true;
        m_askedChunk = text;
    }
    return result;
}

std::int32_t XMLImportSerial::scan(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId)
{
    std::size_t current = m_pending.find('<');
    if (current == std::string::npos)
        return RESULT_NO_TAG;
    std::int32_t result = RESULT_OK;
    for (;;)
    {
        const std::size_t next = m_pending.find('<', current + 1);
        if (next == std::string::npos)
            break;
        const std::size_t close = m_pending.find('>', current + 1);
        if (close == std::string::npos)
        {
            m_pending.erase(0, current);
            return RESULT_NO_TAG;
        }
        const bool endTag = m_pending[current + 1] == '/';
        std::size_t pos = current + 1;
        std::string name;
        while (pos < close && !isSpace(m_pending[pos]))
        {
            if (m_pending[pos] != '/')
                name += m_pending[pos];
            ++pos;
        }
        result = RESULT_OK;
        if (name.size() <= TAG_NAME_LIMIT)
        {
            if (name == "Metric" || name == "Imperial")
                readUnit(pos, close);
            else if (!endTag && name == "CgPoint")
                result = readPoint(pos, close, next > close ? next : close + 1, importedCount, conflictMode,
                                   conflictId);
        }
        if (result == RESULT_NOT_TAKEN || result == RESULT_CONFLICT)
        {
            // The rest waits for the answer, this point first.
            m_pending.erase(0, current);
            return result;
        }
        current = next;
    }
    m_pending.erase(0, current);
    return result;
}

void XMLImportSerial::readUnit(std::size_t tagStart, std::size_t tagEnd)
{
    AttributeT attribute;
    std::size_t pos = tagStart;
    while (nextAttribute(m_pending, pos, tagEnd, attribute))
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

std::int32_t XMLImportSerial::readPoint(std::size_t tagStart, std::size_t tagEnd, std::size_t textEnd,
                                        std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId)
{
    FSFixedPointC point;
    point.setJobName(m_jobName);
    point.setPointClass(0);
    AttributeT attribute;
    std::size_t pos = tagStart;
    std::string name;
    std::string objectId;
    bool named = false;
    while (nextAttribute(m_pending, pos, tagEnd, attribute))
    {
        if (attribute.name == "name")
        {
            name = attribute.value;
            named = true;
        }
        else if (attribute.name == "oID")
            objectId = attribute.value;
        else if (attribute.name == "desc")
            point.setCode(replaceEntities(attribute.value).c_str());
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
        point.setPointId(replaceEntities(id).c_str());
    }
    // The numbers run from the tag's end to the next tag, over line ends.
    double values[3] = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    int count = 0;
    pos = tagEnd + 1;
    while (pos < textEnd && count < 3)
    {
        while (pos < textEnd && isSpace(m_pending[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < textEnd && !isSpace(m_pending[pos]))
            ++pos;
        if (pos == start)
            break;
        const std::string token = m_pending.substr(start, pos - start);
        const double read = std::strtod(token.c_str(), nullptr);
        double metres = read;
        if (devConvertUnitToSystem(read, SPL_UNIT_DISTANCE, m_unit, metres) != 0)
            metres = read;
        values[count++] = metres;
    }
    point.setNorthing(values[0]);
    point.setEasting(values[1]);
    point.setHeight(values[2]);
    const std::int32_t result = storePoint(point, conflictMode, conflictId);
    if (result == RESULT_OK && point.isSaved())
        ++importedCount;
    return result;
}

std::int32_t XMLImportSerial::storePoint(FSFixedPointC& point, std::int32_t& conflictMode, char* conflictId)
{
    // Fewer than two numbers, no id or no job: dropped without a message.
    if (!point.checkCoordinates())
        return RESULT_OK;
    FSRecordRefT ref;
    if (conflictMode == IMPORT_NO_CHECK || !findImportedId(m_jobName, point.getPointId(), ref))
        return point.store() ? RESULT_OK : RESULT_STORE_FAILED;
    switch (storeImportedFixedPoint(point, m_jobName, conflictMode, conflictId))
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
    std::size_t start = 0;
    while (start < m_pending.size() && isSpace(m_pending[start]))
        ++start;
    if (start == m_pending.size())
        return RESULT_OK;
    std::size_t end = m_pending.size();
    while (end > start && isSpace(m_pending[end - 1]))
        --end;
    return m_pending.compare(start, end - start, "</LandXML>") == 0 ? RESULT_OK : RESULT_NO_TAG;
}
