/*
 * Turns the stored codes into rows of the DEFINITIONS block, one code at a time. The constructor
 * starts the iterator, fetch copies the current code into members with its texts escaped, and
 * writeRow prints them, so it must follow a fetch that returned 0. The caller moves on with
 * next(); the pass picks which rows writeRow prints, not what fetch loads.
 */
#include "app/exchange/idex/IdexCodeListSourceC.h"

#include <cstdio>

#include "app/exchange/idex/IdexOutput.h"
#include "app/storage/FSCodelistC.h"

namespace
{
void copyEscaped(char (&to)[IdexCodeListSourceC::TEXT_SIZE], const char* from)
{
    // Null becomes empty text; the cut comes before the escaping, which works inside the same 34
    // bytes.
    std::snprintf(to, sizeof to, "%s", from != nullptr ? from : "");
    idexEscapeQuotes(to, sizeof to);
}

const char* objectTypeWord(std::uint8_t type)
{
    static const char* const WORDS[] = {"TIME", "POINT", "LINE", "POLYGON"};
    return type < 4 ? WORDS[type] : "";
}

const char* dataTypeWord(std::int32_t type)
{
    static const char* const WORDS[] = {"INT", "REAL", "TEXT"};
    return type >= 1 && type <= 3 ? WORDS[type - 1] : "";
}
} // namespace

IdexCodeListSourceC::IdexCodeListSourceC(std::int32_t pass) : m_pass(pass)
{
    m_codes.setWrapAround(false);
    m_hasRecords = m_codes.start(false) && m_codes.getCount() > 0;
}

short IdexCodeListSourceC::fetch(std::int32_t pass)
{
    m_pass = pass;
    if (!m_hasRecords)
        return 1;
    m_codes.getCurrentRef(m_ref);
    FSCodelistC code;
    if (!code.load(m_ref))
        return 1;
    copyEscaped(m_code, code.getCode());
    copyEscaped(m_description, code.getDescription());
    m_objectType = code.getObjectType();
    // -1 stands for no number: the text stays empty and so does the last column of the CODES row.
    if (code.getCodeNo() == -1)
        m_codeNo[0] = '\0';
    else
        std::snprintf(m_codeNo, sizeof m_codeNo, "%d", code.getCodeNo());
    for (int i = 0; i < ATTRIBUTES; ++i)
    {
        AttributeT& a = m_attributes[i];
        const std::int32_t flag = code.getAttributeFlag(i);
        // Flag 2 gives YES and NO, flag 1 gives NO and YES, other values give NO twice.
        a.mandatory = flag == 2 ? "YES" : "NO";
        a.hidden = flag == 1 ? "YES" : "NO";
        copyEscaped(a.name, code.getAttributeName(i));
        copyEscaped(a.code, code.getCode());
        copyEscaped(a.value, code.getAttributeValue(i));
        a.type = code.getAttributeType(i);
    }
    return 0;
}

void IdexCodeListSourceC::writeRow(std::int32_t pass)
{
    if (pass == PASS_CODES)
    {
        idexLine("\t\t  \"%s\",\t\"%s\",\t%s,\t1,\t%s;", m_code, m_description, objectTypeWord(m_objectType),
                 m_codeNo);
        return;
    }
    for (const AttributeT& a : m_attributes)
    {
        // Slots without a name, or with a type that has no word, print no row.
        if (a.name[0] == '\0' || a.type < 1 || a.type > 3)
            continue;
        if (a.type == 3)
            idexLine("\t\t  \"%s\",\t\"%s\",\t\"%s\",\t%s,\t%s,\t%s;", a.name, a.code, a.value, dataTypeWord(a.type),
                     a.mandatory, a.hidden);
        else
            idexLine("\t\t  \"%s\",\t\"%s\",\t%s,\t%s,\t%s,\t%s;", a.name, a.code, a.value, dataTypeWord(a.type),
                     a.mandatory, a.hidden);
    }
}
