/*
 * Parses the statements of an IDEX text file and collects errors and warnings on the way.
 * idexReadStatement delivers one trimmed line at a time; idexGetKeyword and idexCheckEnd classify
 * it, idexParseField reads a single named value, and idexReadColumnList followed by idexParseRow
 * reads a table. All of them share one static parser state, so a single file can be parsed at a
 * time and idexResetParser has to run before it. A statement points into a buffer that the next
 * read overwrites; whatever must outlive that read is copied. Syntax problems are counted and
 * parsing goes on where it can.
 */
#include "app/exchange/idex/IdexStatements.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/exchange/idex/IdexLineSource.h"
#include "app/exchange/idex/MjdDateTime.h"

namespace
{
// Holds separators, units, columns, counters and the one statement that can be put back.
IdexParserStateT s_idexState;
// The column list is copied here: reading its next line overwrites the
// statement buffer.
char s_idexListCopy[IDEX_LINE_SIZE];
// A value's text between its separators.
char s_idexValueText[IDEX_LINE_SIZE];
// Stands in as the statement after an overlong line, so that callers get a valid empty string
// instead of a null pointer.
char s_idexEmptyStatement[1] = {};

// The instrument's own foot (the distance conversion's factor): the numbers
// of a file show on the instrument as they stand in the file.
const double IDEX_FOOT_TO_METRE = 0.3048;
// One hundred links give 66 feet, which is 20.1168 metres with the factor above.
const double IDEX_LINK_IN_FEET = 0.66;

// The tables of these pairs are searched from the top and the first equal word wins, so order
// matters where a word occurs twice.
struct IdexWordT
{
    uint32_t id;
    const char* word;
};

// A statement counts as a keyword only if its first word stands here in exactly this spelling. END
// is in the table as well, which lets the skipping loops notice it.
const IdexWordT BLOCK_KEYWORDS[] = {
    {IDEX_HEADER, "HEADER"},
    {IDEX_UNITS, "UNITS"},
    {IDEX_OFFSETS, "OFFSETS"},
    {IDEX_PROJECT, "PROJECT"},
    {IDEX_DEFINITIONS, "DEFINITIONS"},
    {IDEX_CODELIST, "CODELIST"},
    {IDEX_CODES, "CODES"},
    {IDEX_ATTRIBUTES, "ATTRIBUTES"},
    {IDEX_DATABASE, "DATABASE"},
    {IDEX_POINTS, "POINTS"},
    {IDEX_PNT_ACCURACY, "PNT_ACCURACY"},
    {IDEX_EXTRAINFO, "EXTRAINFO"},
    {IDEX_THEMINFO, "THEMINFO"},
    {IDEX_ANNOTATIONS, "ANNOTATIONS"},
    {IDEX_END, "END"},
};

// USER stands here three times, and a lookup gives the first entry, IDEX_UNIT_USER;
// idexAllowedUnit turns it into the linear one where that is meant. INT_FEET comes before INT, so
// a lookup has to compare the whole word.
const IdexWordT UNIT_WORDS[] = {
    {IDEX_UNIT_DMS, "DMS"},
    {IDEX_UNIT_DEGS, "DEGS"},
    {IDEX_UNIT_GRADS, "GRADS"},
    {IDEX_UNIT_RADS, "RADS"},
    {IDEX_UNIT_USER, "USER"},
    {IDEX_UNIT_METRE, "METRE"},
    {IDEX_UNIT_INT_FEET, "INT_FEET"},
    {IDEX_UNIT_US_SURVEY_FEET, "US_SURVEY_FEET"},
    {IDEX_UNIT_LINKS, "LINKS"},
    {IDEX_UNIT_LINEAR_USER, "USER"},
    {IDEX_UNIT_USER_20, "USER"},
    {IDEX_UNIT_CELSIUS, "CELSIUS"},
    {IDEX_UNIT_FAHRENHEIT, "FAHRENHEIT"},
    {IDEX_UNIT_MMHG, "MMHG"},
    {IDEX_UNIT_INHG, "INHG"},
    {IDEX_UNIT_HPA, "HPA"},
    {IDEX_UNIT_MJD, "MJD"},
    {IDEX_UNIT_DMY, "DMY"},
    {IDEX_UNIT_MDY, "MDY"},
    {IDEX_UNIT_YMD, "YMD"},
    {IDEX_UNIT_TEXT, "TEXT"},
    {IDEX_UNIT_REAL, "REAL"},
    {IDEX_UNIT_INT, "INT"},
    {IDEX_UNIT_POINT, "POINT"},
    {IDEX_UNIT_POLYGON, "POLYGON"},
    {IDEX_UNIT_LINE, "LINE"},
    {IDEX_UNIT_TIME, "TIME"},
    {IDEX_UNIT_MEAS, "MEAS"},
    {IDEX_UNIT_AVG, "AVG"},
    {IDEX_UNIT_FIX, "FIX"},
    {IDEX_UNIT_YES, "YES"},
    {IDEX_UNIT_NO, "NO"},
    {IDEX_UNIT_UNKNOWN, "UNKNOWN"},
};

// In these tables the last number is the size of a text field with its terminating zero, and 0 for
// kinds that do not use it. An id can recur: 19 stands for several date fields and for TIME, 28
// for Code in three tables.
const IdexFieldDefT IDEX_HEADER_FIELDS[] = {
    {1, "VERSION", IDEX_KIND_FLOAT, 0},
    {2, "SYSTEM", IDEX_KIND_TEXT, IDEX_NAME_SIZE},
    {3, "SEPARATOR", IDEX_KIND_CHAR, 0},
    {4, "TERMINATOR", IDEX_KIND_CHAR, 0},
};
// LINEAR can carry a second value, the factor of a user unit, which idexParseField reads
// separately.
const IdexFieldDefT IDEX_UNITS_FIELDS[] = {
    {15, "LINEAR", IDEX_KIND_UNIT, 0},
    {19, "TIME", IDEX_KIND_UNIT, 0},
};
const IdexFieldDefT IDEX_OFFSETS_FIELDS[] = {
    {45, "EAST", IDEX_KIND_DOUBLE, 0},
    {46, "NORTH", IDEX_KIND_DOUBLE, 0},
    {47, "ELEVATION", IDEX_KIND_DOUBLE, 0},
};
const IdexFieldDefT IDEX_PROJECT_FIELDS[] = {
    {5, "NAME", IDEX_KIND_TEXT, IDEX_NAME_SIZE},
    {19, "CREATION_DATE", IDEX_KIND_DATE, 0},
};
const IdexFieldDefT IDEX_CODELIST_FIELDS[] = {
    {20, "NAME", IDEX_KIND_TEXT, IDEX_SHORT_NAME_SIZE},
    {8, "AUTHOR", IDEX_KIND_TEXT, IDEX_NAME_SIZE},
    {19, "DATE", IDEX_KIND_DATE, 0},
    {204, "TEMPLATE_ID", IDEX_KIND_I16, 0},
};
const IdexFieldDefT IDEX_CODES_FIELDS[] = {
    {28, "Code", IDEX_KIND_TEXT, IDEX_CODE_SIZE},
    {29, "Name", IDEX_KIND_TEXT, IDEX_SHORT_NAME_SIZE},
    {30, "OBJTYPE", IDEX_KIND_UNIT, 0},
    {23, "LayerNo", IDEX_KIND_I16, 0},
    {187, "Shortcut", IDEX_KIND_I16, 0},
};
// Default is the one field whose kind depends on the file: quoted text or a bare number.
const IdexFieldDefT IDEX_ATTRIBUTES_FIELDS[] = {
    {31, "Attribute", IDEX_KIND_TEXT, IDEX_SHORT_NAME_SIZE},
    {32, "DATATYPE", IDEX_KIND_UNIT, 0},
    {209, "CodeNo", IDEX_KIND_I16, 0},
    {28, "Code", IDEX_KIND_TEXT, IDEX_CODE_SIZE},
    {26, "ListNo", IDEX_KIND_I16, 0},
    {33, "MANDATORY", IDEX_KIND_UNIT, 0},
    {207, "HIDDEN", IDEX_KIND_UNIT, 0},
    {208, "HIDEALWAYS", IDEX_KIND_UNIT, 0},
    {34, "Default", IDEX_KIND_TEXT_OR_DOUBLE, IDEX_DEFAULT_SIZE},
    {35, "RangeLow", IDEX_KIND_DOUBLE, 0},
    {36, "RangeHigh", IDEX_KIND_DOUBLE, 0},
};
// The order here does not matter for reading: the file's own column list decides which value
// belongs to which field.
const IdexFieldDefT IDEX_POINTS_FIELDS[] = {
    {41, "PointNo", IDEX_KIND_U32, 0},
    {42, "PointID", IDEX_KIND_TEXT, IDEX_POINT_ID_SIZE},
    {44, "CLASS", IDEX_KIND_UNIT, 0},
    {43, "SYS", IDEX_KIND_U8, 0},
    {45, "East", IDEX_KIND_DOUBLE, 0},
    {46, "North", IDEX_KIND_DOUBLE, 0},
    {47, "Elevation", IDEX_KIND_DOUBLE, 0},
    {28, "Code", IDEX_KIND_TEXT, IDEX_CODE_SIZE},
    {19, "Date", IDEX_KIND_DATE, 0},
};

// Zero is not whitespace, so loops that skip blanks stop at the end of the string. A line feed is
// whitespace, although isIdexLineEnd also accepts it.
bool isIdexSpace(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

bool isIdexLineEnd(char c) { return c == '\0' || c == '\n'; }

const char* skipIdexSpace(const char* p)
{
    while (isIdexSpace(*p))
        ++p;
    return p;
}

// The word up to whitespace (and '(' for keywords).
std::size_t idexWordLength(const char* p, bool stopAtParenthesis)
{
    // For "POINTS(PointNo" a keyword has length 6, while without the flag the word runs on to the
    // next blank.
    std::size_t n = 0;
    while (!isIdexLineEnd(p[n]) && !isIdexSpace(p[n]) && !(stopAtParenthesis && p[n] == '('))
        ++n;
    return n;
}

// Needs an exact match including case. The final check for the terminating zero keeps "INT" from
// matching "INT_FEET". A word of length 0 matches nothing and gives the none value.
uint32_t lookupWord(const IdexWordT* table, std::size_t count, const char* word, std::size_t length, uint32_t none)
{
    // The first character first: a row's unit word (its CLASS) is looked
    // up in the table of every unit for each row.
    for (std::size_t i = 0; i < count; ++i)
        if ((length == 0 || table[i].word[0] == word[0]) && std::strncmp(table[i].word, word, length) == 0 &&
            table[i].word[length] == '\0')
            return table[i].id;
    return none;
}

uint32_t blockKeywordOf(const char* word, std::size_t length)
{
    return lookupWord(BLOCK_KEYWORDS, sizeof(BLOCK_KEYWORDS) / sizeof(BLOCK_KEYWORDS[0]), word, length, IDEX_UNKNOWN_SECTION);
}

// Cuts the text to fit and always terminates it. size must be at least 1, since size - 1 would
// wrap around at 0.
void copyIdexText(char* out, std::size_t size, const char* text, std::size_t length)
{
    const std::size_t n = length < size - 1 ? length : size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The counters keep rising after the message list is full, so the totals remain right while only
// the first IDEX_MAX_MESSAGES entries keep their line and text.
void countIdexMessage(short number, bool warning, const char* text, std::size_t length)
{
    IdexParserStateT& st = s_idexState;
    if (warning)
        ++st.warningCount;
    else
        ++st.errorCount;
    if (st.messages.size() >= IDEX_MAX_MESSAGES)
        return;
    IdexMessageT m{};
    m.number = number;
    m.warning = warning;
    m.line = st.line;
    copyIdexText(m.text, sizeof(m.text), text, length);
    st.messages.push_back(m);
}

// The line end stops a value as well, so that scanning never leaves the statement when its
// terminator is absent.
bool isValueStop(char c) { return isIdexLineEnd(c) || c == s_idexState.separator || c == s_idexState.terminator; }

// Does not look at quotes. After a malformed value it serves to move the cursor to the next place
// from which a row can go on.
const char* valueEndOf(const char* p)
{
    while (!isValueStop(*p))
        ++p;
    return p;
}

// The value's text up to the next separator or terminator, trailing
// whitespace removed; the cursor ends at that separator or terminator.
const char* takeValueText(const char*& cur)
{
    // The result lies in a shared buffer and is valid until the next call.
    const char* end = valueEndOf(cur);
    const char* last = end;
    while (last > cur && isIdexSpace(last[-1]))
        --last;
    copyIdexText(s_idexValueText, sizeof(s_idexValueText), cur, static_cast<std::size_t>(last - cur));
    cur = end;
    return s_idexValueText;
}

short countBadValue()
{
    idexCountError(IDEX_ERR_SYNTAX);
    return IDEX_RC_BAD;
}

// The whole text as one unsigned number (a '+' allowed, as "%u" takes it).
bool parseIdexUnsigned(const char* text, unsigned long long& value, bool& overflow)
{
    // strtoull would itself skip blanks and accept a minus sign, so the first digit is checked by
    // hand.
    const char* digits = text[0] == '+' ? text + 1 : text;
    if (*digits < '0' || *digits > '9')
        return false;
    // strtoull sets errno on overflow but does not clear it on success. Overflow is reported apart
    // from the result because the callers' kinds treat it differently.
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    overflow = errno == ERANGE;
    return *end == '\0';
}

// The whole text as one number; a minus sign followed by blanks is joined to
// the number; values that are not finite are refused.
bool parseIdexDouble(const char* text, double& value)
{
    char joined[IDEX_LINE_SIZE];
    // "-  12.5" becomes "-12.5"; strtod alone would stop at the blanks.
    if (text[0] == '-' && isIdexSpace(text[1]))
    {
        joined[0] = '-';
        const char* rest = skipIdexSpace(text + 1);
        copyIdexText(joined + 1, sizeof(joined) - 1, rest, std::strlen(rest));
        text = joined;
    }
    if (*text == '\0' || isIdexSpace(*text))
        return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    // Characters left over after the number refuse the text, as in "12.5m". A number too large for
    // a double becomes infinite and is refused here too.
    return end != text && *end == '\0' && std::isfinite(value);
}

void setIdexDate(IdexDateTimeT& d, int year, int month, int day, int hour, int minute, int second, int fraction)
{
    d.year = static_cast<int16_t>(year);
    d.month = static_cast<int16_t>(month);
    d.day = static_cast<int16_t>(day);
    d.hour = static_cast<int16_t>(hour);
    d.minute = static_cast<int16_t>(minute);
    d.second = static_cast<int16_t>(second);
    d.fraction = static_cast<int16_t>(fraction);
}

// One "%Nd" conversion as the C library's scanf reads it: blanks skipped, a
// sign, digits, at most width characters with the sign.
bool scanDateNumber(const char*& p, int width, int& value)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    int n = 0;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
        ++n;
    }
    int v = 0;
    int digits = 0;
    // The sign has already used one of the width characters: with width 2, "-12" gives -1 and
    // leaves the 2 for the separator check, which then fails.
    for (; n < width && *p >= '0' && *p <= '9'; ++p, ++n, ++digits)
        v = v * 10 + (*p - '0');
    value = negative ? -v : v;
    return digits > 0;
}

// The seven numbers of a text date, each of its width and followed by its
// separator (the last by nothing): the "%2d-%2d-%4d/%2d:%2d:%2d.%2d%c" rule
// with exactly seven conversions.
bool scanDateText(const char* text, const int (&widths)[7], int (&values)[7])
{
    // The last entry is the end of the string, so any text after the seventh number refuses the
    // date. With the MDY widths, "03-05-2010/14:07:09.5" gives 3, 5, 2010, 14, 7, 9 and 5.
    static const char SEPARATORS[7] = {'-', '-', '/', ':', ':', '.', '\0'};
    const char* p = text;
    for (int i = 0; i < 7; ++i)
    {
        if (!scanDateNumber(p, widths[i], values[i]) || *p != SEPARATORS[i])
            return false;
        // The position is not moved after the last number, since its separator is the terminating
        // zero.
        if (i < 6)
            ++p;
    }
    return true;
}

// The layout comes from the TIME unit in the parser state, so that unit has to be known before the
// first date is read. The calls below reorder the numbers into year, month, day.
short scanIdexDate(IdexColumnT& col, const char* text)
{
    static const int DMY_WIDTHS[7] = {2, 2, 4, 2, 2, 2, 2};
    static const int MDY_WIDTHS[7] = {2, 2, 4, 2, 2, 2, 1};
    static const int YMD_WIDTHS[7] = {4, 2, 2, 2, 2, 2, 1};
    int v[7] = {};
    switch (s_idexState.timeFormat)
    {
    case IDEX_UNIT_DMY:
        if (!scanDateText(text, DMY_WIDTHS, v))
            return countBadValue();
        setIdexDate(col.date, v[2], v[1], v[0], v[3], v[4], v[5], v[6] * 10);
        return IDEX_RC_OK;
    case IDEX_UNIT_MDY:
        if (!scanDateText(text, MDY_WIDTHS, v))
            return countBadValue();
        // Month first: "03-05-2010" is the fifth of March here and the third of May under DMY.
        setIdexDate(col.date, v[2], v[0], v[1], v[3], v[4], v[5], v[6] * 10);
        return IDEX_RC_OK;
    case IDEX_UNIT_YMD:
        if (!scanDateText(text, YMD_WIDTHS, v))
            return countBadValue();
        setIdexDate(col.date, v[0], v[1], v[2], v[3], v[4], v[5], v[6] * 10);
        return IDEX_RC_OK;
    case IDEX_UNIT_MJD:
    {
        double mjd = 0.0;
        if (!parseIdexDouble(text, mjd))
            return countBadValue();
        DateTimeFieldsT t;
        mjdToDateTime(mjd, t);
        setIdexDate(col.date, t.year, static_cast<int>(t.month), static_cast<int>(t.day), static_cast<int>(t.hour),
                    static_cast<int>(t.minute), static_cast<int>(t.second), static_cast<int>(t.hundredths));
        return IDEX_RC_OK;
    }
    default:
        // Without a known time format the date is neither read nor counted as an error;
        // idexParseRow leaves the column empty.
        return IDEX_RC_NO_KEYWORD;
    }
}

// Reads text in double quotes, in which separators and terminators are ordinary characters. The
// cursor ends at the character that stops the value, also after an error, so the rest of a row can
// still be read.
short scanIdexText(IdexColumnT& col, const char*& cur, std::size_t length)
{
    if (*cur != '"')
    {
        cur = valueEndOf(cur);
        return countBadValue();
    }
    const char* p = cur + 1;
    std::size_t n = 0;
    bool overflow = false;
    bool closed = false;
    while (!isIdexLineEnd(*p))
    {
        if (*p == '"')
        {
            closed = true;
            ++p;
            break;
        }
        // A backslash makes the next character literal, so \" puts a quote into the text without
        // closing it. One directly before the line end is kept as it is, which stops the loop from
        // stepping over the end.
        if (*p == '\\' && !isIdexLineEnd(p[1]))
            ++p;
        // One place is reserved for the terminating zero. Text that is too long is still scanned
        // to its closing quote so that the cursor comes out behind it; the cut text stays in the
        // column.
        if (n + 1 < length)
            col.text[n++] = *p;
        else
            overflow = true;
        ++p;
    }
    col.text[n] = '\0';
    cur = p;
    if (!closed)
        return countBadValue();
    cur = skipIdexSpace(cur);
    short rc = IDEX_RC_OK;
    if (overflow)
    {
        idexCountError(IDEX_ERR_TOO_LONG);
        rc = IDEX_RC_BAD;
    }
    // A semicolon is accepted here even when the terminator in the state is another character.
    if (!isValueStop(*cur) && *cur != ';')
    {
        cur = valueEndOf(cur);
        return countBadValue();
    }
    return rc;
}

// The value of the column's kind from the cursor: 0, 6 empty, 11 a date
// without a known format, 2500 (counted). row: a unit word must be followed
// by its separator or terminator.
short scanIdexValue(IdexColumnT& col, const char*& cur, bool row)
{
    // An empty value returns with the cursor still on its separator or terminator. idexParseRow
    // depends on this for all kinds: it looks at the character under the cursor to decide how the
    // row goes on.
    cur = skipIdexSpace(cur);
    if (isValueStop(*cur))
        return IDEX_RC_EMPTY;
    switch (col.kind)
    {
    case IDEX_KIND_CHAR:
    {
        // The character is taken by position, so that ',' in quotes can name the separator itself.
        // The test for a line end comes before cur[2] is read and keeps the access inside the
        // string.
        if (cur[0] != '\'' || isIdexLineEnd(cur[1]) || cur[2] != '\'')
        {
            cur = valueEndOf(cur);
            return countBadValue();
        }
        col.c = cur[1];
        cur = valueEndOf(cur + 3);
        return IDEX_RC_OK;
    }
    case IDEX_KIND_U8:
    case IDEX_KIND_I16:
    case IDEX_KIND_U32:
    {
        const char* text = takeValueText(cur);
        unsigned long long v = 0;
        bool overflow = false;
        if (text[0] == '-' || !parseIdexUnsigned(text, v, overflow))
            return countBadValue();
        // Only the one-byte kind has a range check: 255 is taken and 256 is counted as too long.
        // The other two keep the low bits, so 65535 in an I16 field reads as -1.
        if (col.kind == IDEX_KIND_U8)
        {
            if (overflow || v >= 256)
            {
                idexCountError(IDEX_ERR_TOO_LONG);
                return IDEX_RC_BAD;
            }
            col.u = static_cast<uint32_t>(v);
        }
        else if (col.kind == IDEX_KIND_I16)
            col.s = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFFu));
        else
            col.u = static_cast<uint32_t>(v & 0xFFFFFFFFu);
        return IDEX_RC_OK;
    }
    case IDEX_KIND_FLOAT:
    case IDEX_KIND_DOUBLE:
    {
        const char* text = takeValueText(cur);
        double v = 0.0;
        // A number for a float field must also fit a float; a double field takes any finite
        // number.
        if (!parseIdexDouble(text, v) || (col.kind == IDEX_KIND_FLOAT && std::fabs(v) > FLT_MAX))
            return countBadValue();
        col.d = v;
        col.f = static_cast<float>(v);
        return IDEX_RC_OK;
    }
    case IDEX_KIND_DATE:
        return scanIdexDate(col, takeValueText(cur));
    case IDEX_KIND_TEXT:
        return scanIdexText(col, cur, col.def.length);
    case IDEX_KIND_TEXT_OR_DOUBLE:
        // The column reads as what it held last until its reader sets it back.
        col.kind = *cur == '"' ? IDEX_KIND_TEXT : IDEX_KIND_DOUBLE;
        // Calls itself just once more, because the kind is now plain text or plain number.
        return scanIdexValue(col, cur, row);
    case IDEX_KIND_UNIT:
    {
        std::size_t n = 0;
        while (!isValueStop(cur[n]) && !isIdexSpace(cur[n]))
            ++n;
        col.unit = idexLookupUnit(cur, n);
        // The lookup returns the same code for a missing word and for the word UNKNOWN, so the
        // spelled-out word is singled out to avoid a warning.
        if (col.unit == IDEX_UNIT_UNKNOWN && !(n == 7 && std::memcmp(cur, "UNKNOWN", 7) == 0))
            countIdexMessage(IDEX_WARN_UNKNOWN_UNIT, true, cur, n);
        cur += n;
        // In a single field more may follow the unit, such as the factor of LINEAR USER, so the
        // check for a stop applies to rows only.
        if (row)
        {
            cur = skipIdexSpace(cur);
            if (!isValueStop(*cur))
            {
                cur = valueEndOf(cur);
                return countBadValue();
            }
        }
        return IDEX_RC_OK;
    }
    case IDEX_KIND_RAW:
    default:
    {
        // A column the parser does not know keeps its text as it stands, quotes and trailing
        // blanks included.
        const char* end = valueEndOf(cur);
        copyIdexText(col.text, sizeof(col.text), cur, static_cast<std::size_t>(end - cur));
        cur = end;
        return IDEX_RC_OK;
    }
    }
}

// Takes the count from the array itself, so a row added to a field table needs no change
// elsewhere.
template <std::size_t N>
const IdexFieldDefT* idexTableOf(const IdexFieldDefT (&table)[N], int& count)
{
    count = static_cast<int>(N);
    return table;
}

// Compares case and full length: "Code" does not match "CodeNo", which stands before it in the
// ATTRIBUTES table. Null means an unknown field or a table without fields.
const IdexFieldDefT* findIdexField(uint32_t tableId, const char* word, std::size_t length)
{
    int count = 0;
    const IdexFieldDefT* table = idexFieldTable(tableId, count);
    for (int i = 0; i < count; ++i)
        if (std::strncmp(table[i].name, word, length) == 0 && table[i].name[length] == '\0')
            return &table[i];
    return nullptr;
}

// Reads on to the END of this very table and ignores everything before it, other ENDs and overlong
// lines included. Success is still IDEX_RC_BAD, which tells the caller that the table was passed
// over and its END already consumed.
short skipIdexTable(uint32_t tableId)
{
    for (;;)
    {
        char* st = nullptr;
        const short r = idexReadStatement(st);
        if (r == IDEX_RC_END_OF_INPUT)
            return IDEX_RC_END_OF_INPUT;
        if (r == IDEX_RC_OK && idexCheckEnd(st, tableId) == IDEX_RC_OK)
            return IDEX_RC_BAD;
    }
}

// Appends a column; false when the list is full (counted).
bool addIdexColumn(uint32_t tableId, const char* name, std::size_t length)
{
    IdexParserStateT& st = s_idexState;
    if (st.columnCount >= IDEX_MAX_COLUMNS)
    {
        idexCountError(IDEX_ERR_COLUMN_LIST);
        return false;
    }
    IdexColumnT& col = st.columns[st.columnCount++];
    copyIdexText(col.name, sizeof(col.name), name, length);
    const IdexFieldDefT* def = findIdexField(tableId, name, length);
    if (def != nullptr)
        col.def = *def;
    else
    {
        countIdexMessage(IDEX_WARN_UNKNOWN_COLUMN, true, name, length);
        // An unknown column keeps its place in the list, as otherwise the values behind it would
        // fall into the wrong columns. Its definition borrows the name stored in the column
        // itself, so a copy of the column would still point at the original's name.
        col.def = IdexFieldDefT{0, col.name, IDEX_KIND_RAW, static_cast<uint16_t>(IDEX_LINE_SIZE)};
    }
    col.kind = col.def.kind;
    col.empty = true;
    return true;
}

// The parts of one line of a column list: 1 the list is closed, 0 it goes on
// in the next statement, -1 it failed.
int readIdexColumnParts(uint32_t tableId, const char* p)
{
    // Splits at the separator and takes the first word of each part. "PointNo, PointID," adds two
    // columns and returns 0, because the empty part after the last separator means that the list
    // goes on; "East, North)" then adds two more and returns 1.
    const char sep = s_idexState.separator;
    for (;;)
    {
        const char* partEnd = p;
        while (*partEnd != '\0' && *partEnd != sep)
            ++partEnd;
        const char* name = skipIdexSpace(p);
        std::size_t n = 0;
        while (name + n < partEnd && !isIdexSpace(name[n]))
            ++n;
        const bool last = *partEnd == '\0';
        if (n == 0)
        {
            if (last)
                return 0;
            // An empty part between two separators is counted as an error but does not end the
            // list, and no column is added for it.
            idexCountError(IDEX_ERR_SYNTAX);
            p = partEnd + 1;
            continue;
        }
        // The bracket is part of the word it directly follows, so "Date)" gives the column Date.
        // If it stands alone, the length drops to 0 and no column is added.
        const bool closes = name[n - 1] == ')';
        if (closes)
            --n;
        if (n > 0 && !addIdexColumn(tableId, name, n))
            return -1;
        if (closes)
        {
            // Anything that follows the bracket after a separator is counted and ignored; the list
            // is closed all the same.
            if (!last)
                idexCountError(IDEX_ERR_SYNTAX);
            // A closed list without a column is a failure, since no row could be read with it.
            if (s_idexState.columnCount == 0)
            {
                idexCountError(IDEX_ERR_SYNTAX);
                return -1;
            }
            return 1;
        }
        if (last)
            return 0;
        p = partEnd + 1;
    }
}
}

// Hands out the state itself, not a copy: a new separator or unit set through it applies from the
// next value on.
IdexParserStateT& idexParserState() { return s_idexState; }

// Returns to comma, semicolon and the default units, and drops a statement that was put back.
// Columns are left alone, as idexReadColumnList clears them before it reads a list.
void idexResetParser()
{
    IdexParserStateT& st = s_idexState;
    st.separator = ',';
    st.terminator = ';';
    idexSetHeaderUnits(IdexHeaderUnitsT{});
    st.errorCount = 0;
    st.warningCount = 0;
    st.line = 0;
    st.statement = s_idexEmptyStatement;
    st.pending = false;
    st.messages.clear();
}

// The counterpart of idexSetHeaderUnits: together they save and restore the units and offsets of a
// file. A member added to one has to be added to the other.
IdexHeaderUnitsT idexHeaderUnits()
{
    const IdexParserStateT& st = s_idexState;
    IdexHeaderUnitsT h;
    h.linearUnit = st.linearUnit;
    h.timeFormat = st.timeFormat;
    h.userFactor = st.userFactor;
    h.offsetEast = st.offsetEast;
    h.offsetNorth = st.offsetNorth;
    h.offsetElevation = st.offsetElevation;
    return h;
}

void idexSetHeaderUnits(const IdexHeaderUnitsT& units)
{
    IdexParserStateT& st = s_idexState;
    st.linearUnit = units.linearUnit;
    st.timeFormat = units.timeFormat;
    st.userFactor = units.userFactor;
    st.offsetEast = units.offsetEast;
    st.offsetNorth = units.offsetNorth;
    st.offsetElevation = units.offsetElevation;
}

// Resets the count only; the entries stay in the array and are overwritten when a new list is
// read.
void idexFreeColumnList() { s_idexState.columnCount = 0; }

void idexCountError(short number) { countIdexMessage(number, false, "", 0); }

void idexCountWarning(short number, const char* text)
{
    countIdexMessage(number, true, text, text != nullptr ? std::strlen(text) : 0);
}

short idexReadStatement(char*& statement, bool rowContinues)
{
    IdexParserStateT& st = s_idexState;
    // A statement that was put back is returned again without a read, so the line number does not
    // move.
    if (st.pending)
    {
        st.pending = false;
        statement = st.statement;
        return IDEX_RC_OK;
    }
    for (;;)
    {
        char* line = nullptr;
        const short r = idexReadLine(line);
        if (r == IDEX_RC_END_OF_INPUT)
            return r;
        // Blank and overlong lines count as well, which keeps message line numbers equal to those
        // of the file.
        ++st.line;
        if (r == IDEX_RC_LINE_TOO_LONG)
        {
            idexCountError(IDEX_ERR_LINE_TOO_LONG);
            st.statement = s_idexEmptyStatement;
            statement = st.statement;
            return r;
        }
        while (isIdexSpace(*line))
            ++line;
        // Both quote characters toggle the one quote state.
        bool quoted = false;
        // Cuts everything behind the first semicolon outside quotes: from 5,"a;b"; note there
        // remains 5,"a;b"; with its semicolon. The semicolon is fixed here and does not follow the
        // terminator in the state.
        for (char* p = line; *p != '\0'; ++p)
        {
            if (*p == '"' || *p == '\'')
                quoted = !quoted;
            else if (*p == ';' && !quoted)
            {
                p[1] = '\0';
                break;
            }
        }
        // Blank lines are skipped. A lone semicolon is skipped too, except when a row is being
        // continued, where it is the terminator that ends the row.
        if (*line == '\0' || (!rowContinues && line[0] == ';' && line[1] == '\0'))
            continue;
        st.statement = line;
        statement = line;
        return IDEX_RC_OK;
    }
}

// Holds one statement and relies on its text still being in the line buffer, so no other read may
// happen between reading it and putting it back.
void idexUnreadStatement() { s_idexState.pending = true; }

short idexGetKeyword(const char* statement, uint32_t& id)
{
    const char* p = skipIdexSpace(statement);
    id = blockKeywordOf(p, idexWordLength(p, true));
    return id == IDEX_UNKNOWN_SECTION ? IDEX_RC_NO_KEYWORD : IDEX_RC_OK;
}

// For the block POINTS, "END POINTS" is OK, "END CODES" gives IDEX_RC_OTHER_END and END with an
// unlisted name IDEX_RC_END_UNKNOWN. Another block keyword gives IDEX_RC_NOT_CLOSED, and a
// statement without a keyword IDEX_RC_NO_KEYWORD.
short idexCheckEnd(const char* statement, uint32_t blockId)
{
    uint32_t id = 0;
    if (idexGetKeyword(statement, id) != IDEX_RC_OK)
        return IDEX_RC_NO_KEYWORD;
    if (id != IDEX_END)
        return IDEX_RC_NOT_CLOSED;
    const char* p = skipIdexSpace(statement);
    p = skipIdexSpace(p + idexWordLength(p, true));
    const uint32_t next = blockKeywordOf(p, idexWordLength(p, true));
    if (next == IDEX_UNKNOWN_SECTION)
        return IDEX_RC_END_UNKNOWN;
    return next == blockId ? IDEX_RC_OK : IDEX_RC_OTHER_END;
}

// A table without a case gives null and a count of 0, so a search over it ends at once.
const IdexFieldDefT* idexFieldTable(uint32_t tableId, int& count)
{
    switch (tableId)
    {
    case IDEX_HEADER:
        return idexTableOf(IDEX_HEADER_FIELDS, count);
    case IDEX_UNITS:
        return idexTableOf(IDEX_UNITS_FIELDS, count);
    case IDEX_OFFSETS:
        return idexTableOf(IDEX_OFFSETS_FIELDS, count);
    case IDEX_PROJECT:
        return idexTableOf(IDEX_PROJECT_FIELDS, count);
    case IDEX_CODELIST:
        return idexTableOf(IDEX_CODELIST_FIELDS, count);
    case IDEX_CODES:
        return idexTableOf(IDEX_CODES_FIELDS, count);
    case IDEX_ATTRIBUTES:
        return idexTableOf(IDEX_ATTRIBUTES_FIELDS, count);
    case IDEX_POINTS:
        return idexTableOf(IDEX_POINTS_FIELDS, count);
    default:
        count = 0;
        return nullptr;
    }
}

uint32_t idexLookupUnit(const char* word, std::size_t length)
{
    return lookupWord(UNIT_WORDS, sizeof(UNIT_WORDS) / sizeof(UNIT_WORDS[0]), word, length, IDEX_UNIT_UNKNOWN);
}

// Unknown is accepted for every field. The range tests depend on the numeric order of the unit
// constants, so a new constant must not be placed between the bounds of a group it does not belong
// to.
short idexAllowedUnit(uint32_t fieldId, uint32_t unit, uint32_t& taken)
{
    taken = unit;
    bool allowed = unit == IDEX_UNIT_UNKNOWN;
    switch (fieldId)
    {
    case 15: // LINEAR
        // The lookup cannot tell the three USER units apart. Here they all become the linear one,
        // the only user unit that idexConvertLength divides by the factor.
        if (unit == IDEX_UNIT_USER || unit == IDEX_UNIT_LINEAR_USER || unit == IDEX_UNIT_USER_20)
        {
            taken = IDEX_UNIT_LINEAR_USER;
            allowed = true;
        }
        allowed = allowed || (unit >= IDEX_UNIT_METRE && unit <= IDEX_UNIT_LINKS);
        break;
    case 19: // TIME
        allowed = allowed || (unit >= IDEX_UNIT_MJD && unit <= IDEX_UNIT_YMD);
        break;
    case 44: // CLASS
        allowed = allowed || (unit >= IDEX_UNIT_MEAS && unit <= IDEX_UNIT_FIX);
        break;
    case 30: // OBJTYPE
        allowed = allowed || (unit >= IDEX_UNIT_POINT && unit <= IDEX_UNIT_TIME);
        break;
    case 32: // DATATYPE
        allowed = allowed || (unit >= IDEX_UNIT_TEXT && unit <= IDEX_UNIT_INT);
        break;
    case 33:
    case 207:
    case 208: // MANDATORY, HIDDEN, HIDEALWAYS
        allowed = allowed || unit == IDEX_UNIT_YES || unit == IDEX_UNIT_NO;
        break;
    // For any other field id, no unit but unknown is accepted.
    default:
        break;
    }
    if (allowed)
        return IDEX_RC_OK;
    idexCountError(IDEX_ERR_UNIT_NOT_ALLOWED);
    return IDEX_ERR_UNIT_NOT_ALLOWED;
}

// Reads a statement of the form name, blank, value. An unknown name is only a warning, and the
// node is then left untouched; an empty value sets the empty mark and returns IDEX_RC_EMPTY.
short idexParseField(uint32_t tableId, const char* statement, IdexColumnT& node)
{
    const char* p = skipIdexSpace(statement);
    // ';' is no whitespace: "VERSION;" is no VERSION statement.
    const std::size_t n = idexWordLength(p, false);
    const IdexFieldDefT* def = findIdexField(tableId, p, n);
    if (def == nullptr)
    {
        countIdexMessage(IDEX_WARN_UNKNOWN_FIELD, true, p, n);
        return IDEX_RC_NO_KEYWORD;
    }
    node.def = *def;
    node.kind = def->kind;
    node.empty = false;
    const char* cur = p + n;
    short r = scanIdexValue(node, cur, false);
    if (r == IDEX_RC_EMPTY)
        node.empty = true;
    if (r != IDEX_RC_OK)
        return r;
    if (tableId == IDEX_UNITS && def->id == 15 &&
        (node.unit == IDEX_UNIT_USER || node.unit == IDEX_UNIT_LINEAR_USER || node.unit == IDEX_UNIT_USER_20))
    {
        // The user unit's factor: user units per metre.
        IdexColumnT factor{};
        factor.kind = IDEX_KIND_DOUBLE;
        const short fr = scanIdexValue(factor, cur, false);
        if (fr == IDEX_RC_BAD)
            return fr;
        // A missing factor is as bad as a wrong one. Zero and negative factors are refused because
        // lengths are later divided by it.
        if (fr != IDEX_RC_OK || !(factor.d > 0.0))
            return countBadValue();
        node.d = factor.d;
    }
    cur = skipIdexSpace(cur);
    // Text behind the value is counted as an error, yet the value itself is kept and the result is
    // OK.
    if (!isIdexLineEnd(*cur) && *cur != ';')
        idexCountError(IDEX_ERR_SYNTAX);
    return IDEX_RC_OK;
}

// Collects the columns between the brackets over as many statements as the list takes. If it
// fails, the whole table is skipped, so the caller gets either a usable list or a position behind
// the table's END, unless the input ends first.
short idexReadColumnList(uint32_t tableId, const char* statement)
{
    IdexParserStateT& st = s_idexState;
    idexFreeColumnList();
    copyIdexText(s_idexListCopy, sizeof(s_idexListCopy), statement, std::strlen(statement));
    if (char* semicolon = std::strchr(s_idexListCopy, ';'))
        *semicolon = '\0';
    const char* open = std::strchr(s_idexListCopy, '(');
    // Starts as failed, so a statement without an opening bracket goes straight to the skip.
    int state = -1;
    if (open == nullptr)
        idexCountError(IDEX_ERR_NO_COLUMNS);
    else
        state = readIdexColumnParts(tableId, open + 1);
    while (state == 0)
    {
        char* next = nullptr;
        const short r = idexReadStatement(next);
        if (r == IDEX_RC_END_OF_INPUT)
            return r;
        if (r != IDEX_RC_OK)
        {
            state = -1;
            break;
        }
        uint32_t id = 0;
        // A block keyword inside the list means that the closing bracket is missing.
        if (idexGetKeyword(next, id) == IDEX_RC_OK)
        {
            idexCountError(IDEX_ERR_COLUMN_LIST);
            // The table's own END ends the skip below.
            idexUnreadStatement();
            state = -1;
            break;
        }
        copyIdexText(s_idexListCopy, sizeof(s_idexListCopy), next, std::strlen(next));
        if (char* semicolon = std::strchr(s_idexListCopy, ';'))
            *semicolon = '\0';
        state = readIdexColumnParts(tableId, s_idexListCopy);
    }
    if (state == 1)
        return IDEX_RC_OK;
    // The columns gathered so far are dropped, so that idexParseRow cannot use half a list.
    st.columnCount = 0;
    return skipIdexTable(tableId);
}

// Fills the columns in list order, and values and marks hold until the next row is parsed. A row
// that ends early with its terminator is valid: 7,"P1"; under eight columns leaves the last six
// empty. The row may read further statements, so the statement passed in may be overwritten on
// return.
short idexParseRow(const char* statement)
{
    IdexParserStateT& st = s_idexState;
    if (st.columnCount == 0)
        return IDEX_RC_EMPTY;
    const char* cur = statement;
    bool rowBad = false;
    bool atTerminator = false;
    bool atLineEnd = false;
    for (int i = 0; i < st.columnCount; ++i)
    {
        IdexColumnT& col = st.columns[i];
        col.empty = false;
        // The remaining columns are still visited to mark them empty; otherwise they would show
        // the values of the row before.
        if (atTerminator || atLineEnd)
        {
            col.empty = true;
            continue;
        }
        const short r = scanIdexValue(col, cur, true);
        // A date without a known time format counts as empty here and does not spoil the row.
        if (r == IDEX_RC_EMPTY || r == IDEX_RC_NO_KEYWORD)
            col.empty = true;
        else if (r != IDEX_RC_OK)
            rowBad = true;
        if (*cur == st.terminator)
            atTerminator = true;
        else if (*cur == st.separator)
        {
            cur = skipIdexSpace(cur + 1);
            // A separator at the end of the line continues the row only while columns are still
            // open. After the last column it is an error, because the row has no terminator.
            if (isIdexLineEnd(*cur) && i + 1 < st.columnCount)
            {
                // The row goes on in the next statement; a keyword there is
                // no value but the next statement of its block.
                char* next = nullptr;
                const short nr = idexReadStatement(next, true);
                uint32_t id = 0;
                if (nr == IDEX_RC_OK && idexGetKeyword(next, id) == IDEX_RC_NO_KEYWORD)
                    cur = next;
                else
                {
                    // Only a statement that was really read can be put back; after an overlong
                    // line or the end of the input there is none.
                    if (nr == IDEX_RC_OK)
                        idexUnreadStatement();
                    idexCountError(IDEX_ERR_ROW_END);
                    atLineEnd = true;
                }
            }
        }
        else
        {
            idexCountError(IDEX_ERR_ROW_END);
            atLineEnd = true;
        }
    }
    // Also catches a row with more values than columns, as the loop then ends on a separator.
    if (!atTerminator)
    {
        idexCountError(IDEX_ERR_ROW_END);
        return IDEX_RC_BAD;
    }
    return rowBad ? IDEX_RC_BAD : IDEX_RC_OK;
}

// Reads on to the next statement that starts with a block keyword and puts it back for the caller.
// If the input ends first, it returns without adding a message of its own.
short idexSkipUnknownBlock(const char* statement, uint32_t parentBlockId)
{
    IdexParserStateT& st = s_idexState;
    const uint16_t firstLine = st.line;
    const char* p = skipIdexSpace(statement);
    char firstWord[48];
    const std::size_t n = idexWordLength(p, true);
    // The word is copied now because the reads below overwrite the statement, and the message
    // needs it afterwards.
    copyIdexText(firstWord, sizeof(firstWord), p, n);
    const bool firstIsKeyword = blockKeywordOf(p, n) != IDEX_UNKNOWN_SECTION;
    for (;;)
    {
        char* next = nullptr;
        const short r = idexReadStatement(next);
        if (r == IDEX_RC_END_OF_INPUT)
            return r;
        // Overlong lines are part of the skipped block; the reader has already counted them.
        if (r != IDEX_RC_OK)
            continue;
        uint32_t id = 0;
        if (idexGetKeyword(next, id) != IDEX_RC_OK)
            continue;
        // At the outermost level no END ends the skip.
        if (id == IDEX_END &&
            (parentBlockId == IDEX_UNKNOWN_SECTION || idexCheckEnd(next, parentBlockId) != IDEX_RC_OK))
            continue;
        break;
    }
    // The caller has to see this keyword again, be it a new block or the END of the parent.
    idexUnreadStatement();
    if (firstIsKeyword)
        countIdexMessage(IDEX_ERR_MISPLACED_BLOCK, false, firstWord, std::strlen(firstWord));
    else
        countIdexMessage(IDEX_WARN_UNKNOWN_BLOCK, true, firstWord, std::strlen(firstWord));
    char lines[48];
    std::snprintf(lines, sizeof(lines), "%u-%u", static_cast<unsigned>(firstLine),
                  static_cast<unsigned>(static_cast<uint16_t>(st.line - 1)));
    idexCountWarning(IDEX_WARN_BLOCK_SKIPPED, lines);
    return IDEX_RC_OK;
}

// Converts a length of the file to metres. Both kinds of feet use the same factor, and an unknown
// unit is taken as metres.
double idexConvertLength(uint32_t unit, double value)
{
    switch (unit)
    {
    case IDEX_UNIT_METRE:
        return value;
    case IDEX_UNIT_INT_FEET:
    case IDEX_UNIT_US_SURVEY_FEET:
        return value * IDEX_FOOT_TO_METRE;
    case IDEX_UNIT_LINKS:
        return value * IDEX_LINK_IN_FEET * IDEX_FOOT_TO_METRE;
    case IDEX_UNIT_LINEAR_USER:
        // The factor is user units per metre: with 4 units to the metre, 10 becomes 2.5. It must
        // not be zero, and idexParseField lets only positive ones through.
        return value / s_idexState.userFactor;
    default:
        return value;
    }
}
