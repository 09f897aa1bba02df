#include "app/exchange/ascii/AsciiImportImplC.h"

#include <cstring>

#include "app/exchange/fixpoints/ImportConflict.h"
#include "app/exchange/fixpoints/PoolValues.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSFixedPointC.h"

namespace ACI
{
namespace
{
const unsigned short ASCII_IMPORT_DISTANCE_ID = 81;

std::size_t asciiLength16(const char16_t* text)
{
    std::size_t n = 0;
    while (text[n] != u'\0')
        ++n;
    return n;
}

bool asciiIsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool asciiIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A file whose fields are not separated by commas may write its numbers
// with a decimal comma ("1000,5"). Only a single comma between digits, in
// a number without a point, is taken for the decimal mark: "1.000,5" (a
// thousands point or a point and a comma) or "1,,5" stay no number.
void asciiTakeDecimalComma(char* number)
{
    char* comma = std::strchr(number, ',');
    if (comma == nullptr || comma == number || std::strchr(comma + 1, ',') != nullptr ||
        std::strchr(number, '.') != nullptr || !asciiIsDigit(comma[-1]) || !asciiIsDigit(comma[1]))
        return;
    *comma = '.';
}
} // namespace

bool AsciiImportImplC::isNumberText(const char16_t* text)
{
    const std::size_t n = asciiLength16(text);
    if (n == 0 || n > NUMBER_LIMIT)
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const char16_t c = text[i];
        if (!((c >= u'0' && c <= u'9') || c == u'*' || c == u'+' || c == u',' || c == u'-' || c == u'.' ||
              c == u'/'))
            return false;
    }
    return true;
}

short AsciiImportImplC::applyField(const char16_t* field, std::size_t index, FSFixedPointC& point)
{
    while (asciiIsBlank(*field))
        ++field;
    if (*field == u'\0')
        return 0;
    if (field[1] == u'\0' && (field[0] == u'+' || field[0] == u'-' || field[0] == u'.'))
        return refuse(REFUSAL_VALUE);
    const int column = m_layout->column(index);
    if (column == COLUMN_NONE)
        return 0;
    if (column == COLUMN_POINT_ID)
    {
        point.setPointIdWide(field);
        return 0;
    }
    if (column < COLUMN_EASTING || column > COLUMN_HEIGHT)
        return refuse(REFUSAL_COLUMN);
    if (!isNumberText(field))
        return refuse(REFUSAL_VALUE);
    char narrow[NUMBER_LIMIT + 1] = {};
    for (std::size_t i = 0; field[i] != u'\0'; ++i)
        narrow[i] = static_cast<char>(field[i]);
    if (m_layout->delimiter != u',')
        asciiTakeDecimalComma(narrow);
    // The whole field one number, as every point import reads one: "1.000,5"
    // or "1-2" read as 1 would be a value the file does not hold.
    double shown = 0.0;
    if (!readCoordinateText(narrow, shown))
        return refuse(REFUSAL_VALUE);
    double metres = shown;
    if (devConvertMmiToSystem(ASCII_IMPORT_DISTANCE_ID, shown, SPL_UNIT_DISTANCE, metres) != 0)
        metres = shown;
    if (!isCoordinateInRange(metres))
        return refuse(REFUSAL_VALUE);
    if (column == COLUMN_EASTING)
        point.setEasting(metres);
    else if (column == COLUMN_NORTHING)
        point.setNorthing(metres);
    else
        point.setHeight(metres);
    return 0;
}

short AsciiImportImplC::parseLine(const char16_t* line, std::int32_t& mode, char* conflictId)
{
    m_refusal = REFUSAL_NONE;
    if (line == nullptr)
        return refuse(REFUSAL_NO_POINT);
    const std::size_t length = asciiLength16(line);
    if (length > LINE_LIMIT)
        return refuse(REFUSAL_TOO_LONG);
    if (length == 0 || (line[0] == u'\n' && line[1] == u'\0'))
        return IMPORT_SKIPPED;
    if (m_lineCounter < m_layout->firstLine)
    {
        ++m_lineCounter;
        return IMPORT_SKIPPED;
    }
    FSFixedPointC point;
    const char16_t delimiter = m_layout->delimiter;
    const std::size_t columns = m_layout->columns.size();
    char16_t field[FIELD_SIZE] = {};
    std::size_t fieldLength = 0;
    std::size_t index = 0;
    bool applied = false;
    const char16_t* p = line;
    for (;;)
    {
        const char16_t c = *p;
        const bool lineEnd = c == u'\0' || c == u'\n' || c == u'\r';
        if (lineEnd || c == delimiter)
        {
            // A run of blanks is one blank delimiter.
            if (delimiter == u' ' && !lineEnd && fieldLength == 0 && p != line && p[-1] == u' ')
            {
                ++p;
                continue;
            }
            field[fieldLength] = u'\0';
            if (fieldLength > 0)
            {
                if (applyField(field, index, point) != 0)
                    return IMPORT_REFUSED;
                applied = true;
            }
            ++index;
            fieldLength = 0;
            if (lineEnd || (columns > 0 && index >= columns))
                break;
            ++p;
            continue;
        }
        // A field that does not fit its buffer refuses the line: nothing is
        // copied past it.
        if (fieldLength + 1 >= FIELD_SIZE)
            return refuse(REFUSAL_TOO_LONG);
        field[fieldLength++] = c;
        ++p;
    }
    if (!applied)
        return refuse(REFUSAL_NO_POINT);
    point.setJobName(m_layout->jobName);
    point.setPointClass(0);
    if (!point.checkCoordinates())
        return refuse(REFUSAL_NO_POINT);
    const short result = storeImportedFixedPoint(point, m_layout->jobName, mode, conflictId);
    if (result == IMPORT_REFUSED)
        m_refusal = REFUSAL_NO_ID;
    return result;
}

short AsciiImportImplC::parseBlock(const char16_t*)
{
    return IMPORT_REFUSED;
}
} // namespace ACI
