#include "app/exchange/userformat/CPrintfImpl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/framework/DevFacade.h"

namespace
{
constexpr unsigned short PRINTF_STATUS_ANGLE_UNIT = 40;
// Significant digits taken from a value: in 'e' and 'g', and overall.
constexpr int PRINTF_EXP_DIGITS = 12;
constexpr int PRINTF_FIXED_FRACTION_DIGITS = 11;
constexpr int PRINTF_MAX_DIGITS = 17;
// Two groups of nine: one digit more than are ever kept, to round them.
constexpr int PRINTF_RAW_DIGITS = 18;
// Widths and precisions stop growing here: no field is longer than the
// work buffer.
constexpr int PRINTF_NUMBER_LIMIT = static_cast<int>(CPrintfImpl::WORK_SIZE);
// A number's text before it is cut to its output: the whole part of the
// largest double, the point and the most fraction digits a precision asks.
constexpr std::size_t PRINTF_WHOLE_SIZE = 310 + 1 + CPrintfImpl::WORK_SIZE + 1;

// A bounded text under construction: characters past the end are dropped.
class BoundedTextC
{
public:
    BoundedTextC(char* buffer, std::size_t size) : m_buffer(buffer), m_size(size)
    {
        if (m_size > 0)
            m_buffer[0] = '\0';
    }
    // Over a text already written there.
    BoundedTextC(char* buffer, std::size_t size, std::size_t length) : m_buffer(buffer), m_size(size), m_length(length)
    {
    }
    void put(char c)
    {
        if (m_length + 1 < m_size)
        {
            m_buffer[m_length++] = c;
            m_buffer[m_length] = '\0';
        }
    }
    // Runs go in one copy, cut where the buffer ends.
    void put(const char* text, std::size_t length)
    {
        const std::size_t room = m_length < m_size ? m_size - 1 - m_length : 0;
        if (room == 0 || length == 0)
            return;
        const std::size_t count = length < room ? length : room;
        std::memcpy(m_buffer + m_length, text, count);
        m_length += count;
        m_buffer[m_length] = '\0';
    }
    void repeat(char c, long count)
    {
        const std::size_t room = m_length < m_size ? m_size - 1 - m_length : 0;
        if (room == 0 || count <= 0)
            return;
        const std::size_t n = static_cast<std::size_t>(count) < room ? static_cast<std::size_t>(count) : room;
        std::memset(m_buffer + m_length, c, n);
        m_length += n;
        m_buffer[m_length] = '\0';
    }
    std::size_t length() const { return m_length; }
    char* data() { return m_buffer; }
    void truncate(std::size_t length)
    {
        if (length < m_length)
        {
            m_length = length;
            m_buffer[m_length] = '\0';
        }
    }

private:
    char* m_buffer;
    std::size_t m_size;
    std::size_t m_length = 0;
};

// The decimal digits of a magnitude as characters: digit 0 has the weight
// 10^exponent.
struct DecimalT
{
    char digits[PRINTF_RAW_DIGITS] = {'0', '0', '0', '0', '0', '0', '0', '0', '0',
                                      '0', '0', '0', '0', '0', '0', '0', '0', '0'};
    int exponent = 0;
};

const long double PRINTF_POWERS[] = {1e1L, 1e2L, 1e4L, 1e8L, 1e16L, 1e32L, 1e64L, 1e128L, 1e256L};

// "00" to "99", two characters each.
constexpr char PRINTF_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";

// Nine digits of a group below 10^9.
void putGroup(char* at, std::uint32_t group)
{
    at[0] = static_cast<char>('0' + group / 100000000U);
    group %= 100000000U;
    const std::uint32_t high = group / 10000U;
    const std::uint32_t low = group % 10000U;
    std::memcpy(at + 1, PRINTF_PAIRS + 2 * (high / 100U), 2);
    std::memcpy(at + 3, PRINTF_PAIRS + 2 * (high % 100U), 2);
    std::memcpy(at + 5, PRINTF_PAIRS + 2 * (low / 100U), 2);
    std::memcpy(at + 7, PRINTF_PAIRS + 2 * (low % 100U), 2);
}

// The binary exponent of a positive finite value, as ilogb answers it.
int binaryExponent(double magnitude)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7FFU);
    return biased != 0 ? biased - 1023 : std::ilogb(magnitude);
}

// Scales the magnitude into [1, 10) and writes its first 17 significant
// digits (rounded on the 18th). The exponent is estimated from the binary
// one and corrected by one step; the digits come in groups of nine. The
// arithmetic is extended precision so that the 17 digits are the value's.
DecimalT decimalDigits(double magnitude)
{
    DecimalT out;
    if (magnitude == 0.0)
        return out;
    const int binary = binaryExponent(magnitude);
    const long product = static_cast<long>(binary) * 308L;
    int estimate = static_cast<int>(product >= 0 ? product / 1024 : -((-product + 1023) / 1024));
    long double m = magnitude;
    unsigned steps = static_cast<unsigned>(estimate < 0 ? -estimate : estimate);
    for (unsigned bit = 0; steps != 0 && bit < 9; ++bit, steps >>= 1U)
    {
        if ((steps & 1U) == 0)
            continue;
        if (estimate > 0)
            m /= PRINTF_POWERS[bit];
        else
            m *= PRINTF_POWERS[bit];
    }
    if (m < 1.0L)
    {
        m *= 10.0L;
        --estimate;
    }
    else if (m >= 10.0L)
    {
        m *= 0.1L;
        ++estimate;
    }
    // Both products are positive, so the whole part a conversion keeps is
    // their floor.
    const long double scaled = m * 1e8L;
    long double first = scaled < 1e9L ? static_cast<long double>(static_cast<std::uint64_t>(scaled)) : 999999999.0L;
    if (first > 999999999.0L)
        first = 999999999.0L;
    const long double rest = (scaled - first) * 1e9L;
    std::uint64_t second = 0;
    if (rest > 999999999.0L)
        second = 999999999U;
    else if (rest > 0.0L)
        second = static_cast<std::uint64_t>(rest);
    putGroup(out.digits, static_cast<std::uint32_t>(first));
    putGroup(out.digits + 9, static_cast<std::uint32_t>(second));
    out.exponent = estimate;
    // Keep 17 significant digits, the 18th rounding them.
    const bool up = out.digits[PRINTF_MAX_DIGITS] >= '5';
    out.digits[PRINTF_MAX_DIGITS] = '0';
    if (up)
    {
        int i = PRINTF_MAX_DIGITS - 1;
        while (i >= 0 && out.digits[i] == '9')
            out.digits[i--] = '0';
        if (i >= 0)
        {
            ++out.digits[i];
        }
        else
        {
            out.digits[0] = '1';
            ++out.exponent;
        }
    }
    return out;
}

// The rounded digits a conversion keeps.
class KeptDigitsC
{
public:
    // In fixed style at most 11 fraction digits of the value come through,
    // in exponential style 12 significant digits, never more than 17: the
    // digits past that are zeros.
    KeptDigitsC(const DecimalT& decimal, bool fixed) : m_exponent(decimal.exponent)
    {
        int limit = fixed ? decimal.exponent + 1 + PRINTF_FIXED_FRACTION_DIGITS : PRINTF_EXP_DIGITS;
        if (limit > PRINTF_MAX_DIGITS)
            limit = PRINTF_MAX_DIGITS;
        if (limit < 0)
            limit = 0;
        m_through = limit;
        std::memcpy(m_kept, decimal.digits, sizeof m_kept);
        for (int i = limit; i < PRINTF_RAW_DIGITS; ++i)
            m_kept[i] = '0';
    }

    int exponent() const { return m_exponent; }
    // Keeps count significant digits, rounded half up on the next one
    // unless cut; a carry out of the first digit puts a 1 in front.
    void keep(int count, bool cut)
    {
        m_count = count < 0 ? 0 : count > PRINTF_RAW_DIGITS ? PRINTF_RAW_DIGITS : count;
        if (count < 0 || cut || count >= m_through || m_kept[count] < '5')
            return;
        int i = count - 1;
        while (i >= 0 && m_kept[i] == '9')
            m_kept[i--] = '0';
        if (i >= 0)
        {
            ++m_kept[i];
            return;
        }
        // Every kept digit was 9 (or none was kept): the value rose to the
        // next power of ten.
        std::memset(m_kept, '0', sizeof m_kept);
        m_kept[0] = '1';
        ++m_exponent;
        if (m_count < PRINTF_RAW_DIGITS)
            ++m_count;
    }
    // Writes the digits from index first on, count of them: '0' outside
    // the kept ones.
    char* put(char* at, int first, int count) const
    {
        std::memset(at, '0', static_cast<std::size_t>(count));
        const int from = first < 0 ? 0 : first;
        const int to = first + count < m_count ? first + count : m_count;
        if (from < to)
            std::memcpy(at + (from - first), m_kept + from, static_cast<std::size_t>(to - from));
        return at + count;
    }

private:
    int m_exponent;
    int m_through = 0;
    int m_count = 0;
    char m_kept[PRINTF_RAW_DIGITS];
};

void putExponent(BoundedTextC& text, int exponent, bool upper)
{
    text.put(upper ? 'E' : 'e');
    text.put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100)
        text.put(static_cast<char>('0' + magnitude / 100));
    text.put(static_cast<char>('0' + (magnitude / 10) % 10));
    text.put(static_cast<char>('0' + magnitude % 10));
}

// 'f' with a precision of at most 10, neither cut nor stripped: the
// value scaled by the precision is rounded half up in double arithmetic
// when it lies clearly off a half, where the 17 digits rounded at the
// precision give the same integer. Below 10^14 every printed digit is one
// of the 17, the scaling's error and the 17 digits' own stay far inside
// the margin. Anything nearer a half or larger takes the digit path (null).
// The digits are written backwards into the end of the scratch; the answer
// is where they begin.
constexpr std::size_t FIXED_SCRATCH_SIZE = 32;
const char* fixedQuickDigits(double magnitude, int precision, char (&text)[FIXED_SCRATCH_SIZE], std::size_t& length)
{
    static constexpr double SCALE[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const double scaled = magnitude * SCALE[precision];
    if (!(scaled < 1e14))
        return nullptr;
    // Not negative and below 2^53: the whole part is the truncation, exact
    // both ways.
    const std::int64_t truncated = static_cast<std::int64_t>(scaled);
    const double whole = static_cast<double>(truncated);
    const double offHalf = scaled - whole - 0.5;
    if (std::fabs(offHalf) <= scaled * 1e-15)
        return nullptr;
    const std::uint64_t rounded = static_cast<std::uint64_t>(truncated) + (offHalf > 0.0 ? 1U : 0U);
    // Written backwards from the end: fraction digits, point, whole part.
    // The digits are taken off by constant divisions (a division by the
    // precision's power of ten cost more than all of them), four at a time
    // where four are left.
    std::uint64_t integer = rounded;
    char* at = text + sizeof text;
    int left = precision;
    for (; left >= 4; left -= 4)
    {
        const std::uint32_t four = static_cast<std::uint32_t>(integer % 10000U);
        integer /= 10000U;
        at -= 4;
        std::memcpy(at, PRINTF_PAIRS + 2 * (four / 100U), 2);
        std::memcpy(at + 2, PRINTF_PAIRS + 2 * (four % 100U), 2);
    }
    for (; left >= 2; left -= 2)
    {
        at -= 2;
        std::memcpy(at, PRINTF_PAIRS + 2 * (integer % 100U), 2);
        integer /= 100U;
    }
    if (left == 1)
    {
        *--at = static_cast<char>('0' + integer % 10U);
        integer /= 10U;
    }
    if (precision > 0)
        *--at = '.';
    while (integer >= 10000U)
    {
        const std::uint32_t four = static_cast<std::uint32_t>(integer % 10000U);
        integer /= 10000U;
        at -= 4;
        std::memcpy(at, PRINTF_PAIRS + 2 * (four / 100U), 2);
        std::memcpy(at + 2, PRINTF_PAIRS + 2 * (four % 100U), 2);
    }
    while (integer >= 100U)
    {
        at -= 2;
        std::memcpy(at, PRINTF_PAIRS + 2 * (integer % 100U), 2);
        integer /= 100U;
    }
    if (integer >= 10U)
    {
        at -= 2;
        std::memcpy(at, PRINTF_PAIRS + 2 * integer, 2);
    }
    else
    {
        *--at = static_cast<char>('0' + integer);
    }
    length = static_cast<std::size_t>(text + sizeof text - at);
    return at;
}

// The same into an output; false for a text longer than the output too.
bool fixedQuick(double magnitude, int precision, char* output, std::size_t size, std::size_t& length)
{
    char text[FIXED_SCRATCH_SIZE];
    const char* digits = fixedQuickDigits(magnitude, precision, text, length);
    if (digits == nullptr || length >= size)
        return false;
    std::memcpy(output, digits, length);
    output[length] = '\0';
    return true;
}

double fullCircleOf(std::uint8_t unit)
{
    short angleUnit = -1;
    switch (unit)
    {
    case 1:
        angleUnit = devGetStatusOr(PRINTF_STATUS_ANGLE_UNIT, 0);
        break;
    case 11:
        angleUnit = 0;
        break;
    case 12:
        angleUnit = 2;
        break;
    case 13:
        angleUnit = 1;
        break;
    case 14:
        angleUnit = 3;
        break;
    default:
        return 0.0;
    }
    switch (angleUnit)
    {
    case 0:
        return 400.0;
    case 1:
        return 360.0;
    case 2:
        return 359.59599;
    case 3:
        return 6400.0;
    default:
        return 0.0;
    }
}

// Walk states of the template.
enum PrintStateT
{
    PRINT_PLAIN,
    PRINT_PERCENT,
    PRINT_FLAG,
    PRINT_WIDTH,
    PRINT_DOT,
    PRINT_PRECISION,
    PRINT_SIZE,
};

// The conversion being read.
struct ConversionT
{
    bool left = false;
    bool blank = false;
    bool alternate = false;
    bool zero = false;
    bool plus = false;
    bool longSize = false;
    bool longDouble = false;
    bool shortSize = false;
    bool upper = false;
    bool negative = false;
    int width = 0;
    int precision = -1;
};

void addDigit(int& number, char c)
{
    const int grown = number * 10 + (c - '0');
    number = grown < PRINTF_NUMBER_LIMIT ? grown : PRINTF_NUMBER_LIMIT;
}

std::uint8_t askedKind(char conversion, const ConversionT& c)
{
    switch (conversion)
    {
    case 'c':
        return FORMAT_KIND_CHAR;
    case 'e':
    case 'f':
    case 'g':
    case 'E':
        return c.longSize || c.longDouble ? FORMAT_KIND_LONG_DOUBLE : FORMAT_KIND_DOUBLE;
    case 's':
        return FORMAT_KIND_TEXT;
    case 'd':
    case 'i':
        return c.shortSize ? FORMAT_KIND_INT16 : c.longSize ? FORMAT_KIND_LONG : FORMAT_KIND_INT32;
    default:
        return c.shortSize ? FORMAT_KIND_UINT16 : c.longSize ? FORMAT_KIND_LONG : FORMAT_KIND_UINT32;
    }
}

bool isSignedConversion(char conversion)
{
    return conversion == 'd' || conversion == 'i' || conversion == 'e' || conversion == 'f' || conversion == 'g' ||
           conversion == 'E';
}

// The digits of an integer conversion ('d', 'i', 'o', 'x').
void integerText(BoundedTextC& text, const FormatValueT& value, std::uint8_t kind, char conversion,
                 ConversionT& c)
{
    std::uint64_t magnitude = 0;
    if (conversion == 'd' || conversion == 'i')
    {
        std::int64_t signedValue = kind == FORMAT_KIND_INT16 ? static_cast<std::int16_t>(value.integer)
                                                             : static_cast<std::int32_t>(value.integer);
        if (signedValue < 0)
        {
            c.negative = true;
            signedValue = -signedValue;
        }
        magnitude = static_cast<std::uint64_t>(signedValue);
    }
    else
    {
        magnitude = kind == FORMAT_KIND_UINT16 ? static_cast<std::uint16_t>(value.integer)
                                               : static_cast<std::uint32_t>(value.integer);
    }
    const unsigned radix = conversion == 'o' ? 8U : conversion == 'x' ? 16U : 10U;
    char reversed[32];
    int count = 0;
    for (std::uint64_t rest = magnitude; rest != 0; rest /= radix)
        reversed[count++] = "0123456789abcdef"[rest % radix];
    int least = 1;
    if (c.precision >= 0)
    {
        least = c.precision;
        c.zero = false;
    }
    if (conversion == 'x' && c.alternate && magnitude != 0)
        text.put("0x", 2);
    const bool octalPrefix = conversion == 'o' && c.alternate;
    long zeros = static_cast<long>(least) - count;
    if (octalPrefix && zeros <= 0 && (count == 0 || reversed[count - 1] != '0'))
        text.put('0');
    text.repeat('0', zeros);
    while (count > 0)
        text.put(reversed[--count]);
}

// Writes the field's text with its sign and padding (descriptor flags 4,
// 16 and 32 included).
void writeField(BoundedTextC& out, char* text, std::size_t length, char conversion, const ConversionT& c,
                std::uint32_t flags, bool withOptional)
{
    if ((flags & FIELD_CUT_KEEP_LAST) != 0 && c.width >= 1 && static_cast<std::size_t>(c.width) < length)
    {
        text += length - static_cast<std::size_t>(c.width);
        length = static_cast<std::size_t>(c.width);
    }
    if ((flags & FIELD_OPTIONAL) != 0 && !withOptional)
        return;
    if ((flags & FIELD_SKIP_MISSING) != 0 && length == 0)
        return;
    char sign = '\0';
    if (isSignedConversion(conversion))
        sign = c.negative ? '-' : c.plus ? '+' : c.blank ? ' ' : '\0';
    const long pad = static_cast<long>(c.width) - (sign != '\0' ? 1 : 0) - static_cast<long>(length);
    if (length > 0 && !c.left && !c.zero)
        out.repeat(' ', pad);
    if (sign != '\0')
        out.put(sign);
    if (length > 0 && c.zero && !c.left)
        out.repeat('0', pad);
    out.put(text, length);
    if (c.left)
        out.repeat(' ', pad);
}
// The common fields of an export, written straight into the line: a fixed
// number ('f', precision up to 10) or a text ('s'), without a width, a sign
// flag or a descriptor flag that cuts, skips or leaves the field out, and no
// full circle to print as 0. The texts are those the general path makes
// (the same digit routine, the same sign rule); anything else answers false
// and takes that path, with the value already fetched.
bool putCommonField(const FormatValueT& value, std::uint8_t kind, char conversion, const ConversionT& c,
                    const FormatFieldT& field, BoundedTextC& out, bool withOptional)
{
    if (c.width != 0)
        return false;
    if (conversion == 's')
    {
        if (value.kind != 0 && value.kind != kind)
            return false;
        if ((field.flags & FIELD_OPTIONAL) != 0 && !withOptional)
            return true;
        const char* given = value.text != nullptr ? value.text : "(null)";
        std::size_t length = std::strlen(given);
        if (c.precision > 0 && length > static_cast<std::size_t>(c.precision))
            length = static_cast<std::size_t>(c.precision);
        // The general path builds the text in the work buffer first.
        if (length > CPrintfImpl::WORK_SIZE - 1)
            length = CPrintfImpl::WORK_SIZE - 1;
        out.put(given, length);
        return true;
    }
    if (conversion != 'f' || c.plus || c.blank)
        return false;
    if (value.kind != 0 && value.kind != kind && value.kind != FORMAT_KIND_FLOAT)
        return false;
    if ((field.flags & (FIELD_CUT | FIELD_CUT_KEEP_LAST | FIELD_OPTIONAL | FIELD_SKIP_MISSING)) != 0)
        return false;
    const int precision = c.precision < 0 ? 6 : c.precision;
    if (precision > 10)
        return false;
    if ((field.valueId == 21 || field.valueId == 22) && fullCircleOf(field.unit) != 0.0)
        return false;
    const double number =
        value.kind == FORMAT_KIND_FLOAT ? static_cast<double>(static_cast<float>(value.number)) : value.number;
    const double magnitude = std::isfinite(number) ? std::fabs(number) : 0.0;
    char scratch[FIXED_SCRATCH_SIZE];
    std::size_t length = 0;
    const char* digits = fixedQuickDigits(magnitude, precision, scratch, length);
    if (digits == nullptr)
        return false;
    const bool zero = length == 1 && digits[0] == '0';
    if ((field.flags & FIELD_NEGATIVE) != 0 || (number < 0.0 && !zero))
        out.put('-');
    out.put(digits, length);
    return true;
}

// Writes the value the source answered (rc) for a field, every case; 1, or
// 12 for a value of another kind than asked. Kept out of line: its work
// buffer and its cases would weigh on the common fields' path.
[[gnu::noinline]] short writeValue(const CFormat& format, char conversion, ConversionT& c, FormatFieldT& field,
                                   BoundedTextC& out, bool withOptional, std::uint8_t kind, short rc,
                                   const FormatValueT& value)
{
    char work[CPrintfImpl::WORK_SIZE];
    BoundedTextC text(work, sizeof work);
    const bool floating = conversion == 'e' || conversion == 'f' || conversion == 'g' || conversion == 'E';
    if (rc != FORMAT_RC_DONE)
    {
        if ((field.flags & FIELD_SKIP_MISSING) == 0)
        {
            const char* missing = format.getMissingText(kind);
            text.put(missing, std::strlen(missing));
        }
    }
    else if (value.kind != 0 && value.kind != kind && !(floating && value.kind == FORMAT_KIND_FLOAT))
    {
        return FORMAT_RC_WRONG_KIND;
    }
    else if (floating)
    {
        c.upper = conversion == 'E';
        const char style = conversion == 'E' ? 'e' : conversion;
        if (c.precision < 0)
            c.precision = 6;
        if (c.precision == 0 && style == 'g')
            c.precision = 1;
        const double number = value.kind == FORMAT_KIND_FLOAT ? static_cast<double>(static_cast<float>(value.number))
                                                              : value.number;
        const bool cut = (field.flags & (FIELD_CUT | FIELD_CUT_KEEP_LAST)) != 0;
        const bool strip = style == 'g' && !c.alternate;
        // Only the two angles can print their full circle as 0.
        const std::size_t length =
            field.valueId == 21 || field.valueId == 22
                ? CPrintfImpl::formatAngleValue(number, work, sizeof work, style, c.precision, c.upper, field.valueId,
                                                field.unit, strip, c.alternate, cut)
                : CPrintfImpl::formatDouble(number, work, sizeof work, style, c.precision, c.upper, strip, c.alternate,
                                            cut);
        text = BoundedTextC(work, sizeof work, length);
        c.negative = (field.flags & FIELD_NEGATIVE) != 0 || (number < 0.0 && std::strcmp(work, "0") != 0);
    }
    else if (conversion == 's')
    {
        const char* given = value.text != nullptr ? value.text : "(null)";
        std::size_t length = std::strlen(given);
        if (c.precision > 0 && length > static_cast<std::size_t>(c.precision))
            length = static_cast<std::size_t>(c.precision);
        text.put(given, length);
    }
    else if (conversion == 'c')
    {
        if (value.character != '\0')
            text.put(value.character);
    }
    else
    {
        integerText(text, value, value.kind != 0 ? value.kind : kind, conversion, c);
    }
    writeField(out, work, text.length(), conversion, c, field.flags, withOptional);
    return FORMAT_RC_DONE;
}

// Takes the field's value from the source and writes it; 1, or 12 for a
// value of another kind than asked.
short convertField(CAdaptor& source, const CFormat& format, char conversion, ConversionT& c, FormatFieldT& field,
                   BoundedTextC& out, bool withOptional)
{
    const std::uint8_t kind = askedKind(conversion, c);
    field.valueKind = kind;
    FormatValueT value;
    const short rc = source.getFieldValue(field, value, kind);
    if (rc == FORMAT_RC_DONE && putCommonField(value, kind, conversion, c, field, out, withOptional))
        return FORMAT_RC_DONE;
    return writeValue(format, conversion, c, field, out, withOptional, kind, rc, value);
}
} // namespace

CPrintfImpl::CPrintfImpl() : m_source(CAdaptorQuill::instance())
{
}

CPrintfImpl::CPrintfImpl(CAdaptor& source) : m_source(source)
{
}

short CPrintfImpl::attach(CFormat* format)
{
    if (format == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    m_format = format;
    m_state = STATE_ATTACHED;
    // Another format, or the same one read again: its lines are read anew.
    m_templates.reset();
    CAdaptorQuill::instance().setFormat(format);
    return FORMAT_RC_DONE;
}

std::size_t CPrintfImpl::formatDouble(double value, char* output, std::size_t size, char conversion, int precision,
                                      bool upper, bool strip, bool alternate, bool cut)
{
    if (output == nullptr || size == 0)
        return 0;
    const double magnitude = std::isfinite(value) ? std::fabs(value) : 0.0;
    if (precision < 0)
        precision = 0;
    if (precision > PRINTF_NUMBER_LIMIT)
        precision = PRINTF_NUMBER_LIMIT;
    if (conversion == 'f' && precision <= 10 && !cut && !strip)
    {
        std::size_t length = 0;
        if (fixedQuick(magnitude, precision, output, size, length))
            return length;
    }
    const DecimalT decimal = decimalDigits(magnitude);
    bool fixed = conversion == 'f';
    if (conversion == 'g')
        fixed = decimal.exponent >= -4 && decimal.exponent < precision;
    KeptDigitsC kept(decimal, conversion == 'f');
    int fraction = precision;
    if (conversion == 'f')
    {
        kept.keep(decimal.exponent + 1 + precision, cut);
    }
    else if (conversion == 'g')
    {
        kept.keep(precision, cut);
        fraction = fixed ? precision - 1 - kept.exponent() : precision - 1;
        if (fraction < 0)
            fraction = 0;
    }
    else
    {
        kept.keep(1 + precision, cut);
    }
    const int exponent = kept.exponent();
    // The whole text is made here and then cut to the output as a bounded
    // writer would have cut it: the point is found, and the trailing zeros
    // stripped, in what fits.
    char whole[PRINTF_WHOLE_SIZE];
    char* at = whole;
    if (fixed)
    {
        if (exponent < 0)
            *at++ = '0';
        else
            at = kept.put(at, 0, exponent + 1);
    }
    else
    {
        at = kept.put(at, 0, 1);
    }
    const std::size_t limit = size - 1;
    const std::size_t wholePoint = static_cast<std::size_t>(at - whole);
    const bool pointAlways = alternate && !(conversion == 'f' && precision == 0);
    if (fraction > 0 || pointAlways)
        *at++ = '.';
    at = kept.put(at, fixed ? exponent + 1 : 1, fraction);
    std::size_t length = static_cast<std::size_t>(at - whole);
    if (length > limit)
        length = limit;
    const std::size_t point = wholePoint < limit ? wholePoint : limit;
    if (strip && length > point)
    {
        while (length > point + 1 && whole[length - 1] == '0')
            --length;
        if (length == point + 1 && !alternate)
            length = point;
    }
    std::memcpy(output, whole, length);
    BoundedTextC text(output, size, length);
    output[length] = '\0';
    if (!fixed)
        putExponent(text, exponent, upper);
    return text.length();
}

std::size_t CPrintfImpl::formatAngleValue(double value, char* output, std::size_t size, char conversion,
                                          int precision, bool upper, std::uint16_t valueId, std::uint8_t unit,
                                          bool strip, bool alternate, bool cut)
{
    std::size_t length = formatDouble(value, output, size, conversion, precision, upper, strip, alternate, cut);
    if (valueId != 21 && valueId != 22)
        return length;
    const double circle = fullCircleOf(unit);
    if (circle == 0.0)
        return length;
    // The full circle prints the same for every angle of a column: the text
    // made last is kept with the conversion it was made by.
    struct CircleT
    {
        double circle = 0.0;
        char conversion = 0;
        int precision = 0;
        bool upper = false;
        bool strip = false;
        bool alternate = false;
        bool cut = false;
        std::string text;
        bool same(const CircleT& other) const
        {
            return std::memcmp(&circle, &other.circle, sizeof circle) == 0 && conversion == other.conversion &&
                   precision == other.precision && upper == other.upper && strip == other.strip &&
                   alternate == other.alternate && cut == other.cut;
        }
    };
    thread_local CircleT s_last;
    CircleT asked;
    asked.circle = circle;
    asked.conversion = conversion;
    asked.precision = precision;
    asked.upper = upper;
    asked.strip = strip;
    asked.alternate = alternate;
    asked.cut = cut;
    if (s_last.conversion == 0 || !asked.same(s_last))
    {
        char circleText[WORK_SIZE];
        formatDouble(circle, circleText, sizeof circleText, conversion, precision, upper, strip, alternate, cut);
        asked.text = circleText;
        s_last = std::move(asked);
    }
    if (s_last.text == output)
        length = formatDouble(0.0, output, size, conversion, precision, upper, strip, alternate, cut);
    return length;
}

void CPrintfImpl::formatInteger(std::int32_t value, char* output, std::size_t size, int radix)
{
    if (output == nullptr || size == 0)
        return;
    output[0] = '\0';
    if (radix == 10)
        std::snprintf(output, size, "%d", static_cast<int>(value));
}

// A template read once: the runs of its text that are written as they
// stand and the conversions, each with its flags, width and precision, in
// the order the walk meets them. Reading a template does not depend on the
// values printed, so replaying these steps writes what the walk wrote.
struct CPrintfImpl::TemplateT
{
    struct StepT
    {
        // 0: the run text[from, from + length); else the conversion.
        char conversion = 0;
        std::uint32_t from = 0;
        std::uint32_t length = 0;
        // The flags, width and precision read (what a value sets is not).
        ConversionT spec;
    };

    const FormatLineT* line = nullptr;
    // The template as read: a line whose text differs is read anew.
    std::string text;
    std::vector<StepT> steps;

    bool holds(const FormatLineT& other) const
    {
        if (text.size() >= FormatLineT::TEXT_SIZE)
            return std::memcmp(other.text, text.data(), FormatLineT::TEXT_SIZE) == 0;
        return std::memcmp(other.text, text.data(), text.size()) == 0 && other.text[text.size()] == '\0';
    }
};

struct CPrintfImpl::TemplateCacheT
{
    // Lines of the formats printed lately; a format has few, so a walk
    // over them finds the line.
    static constexpr std::size_t MOST = 64;
    std::vector<TemplateT> templates;
};

CPrintfImpl::~CPrintfImpl() = default;

namespace
{
void addRun(std::vector<CPrintfImpl::TemplateT::StepT>& steps, std::size_t at)
{
    if (!steps.empty() && steps.back().conversion == 0 && steps.back().from + steps.back().length == at)
    {
        ++steps.back().length;
        return;
    }
    CPrintfImpl::TemplateT::StepT run;
    run.from = static_cast<std::uint32_t>(at);
    run.length = 1;
    steps.push_back(run);
}
} // namespace

void CPrintfImpl::readTemplate(const FormatLineT& line, TemplateT& read)
{
    read.line = &line;
    read.text.assign(line.text, ::strnlen(line.text, FormatLineT::TEXT_SIZE));
    read.steps.clear();
    std::vector<TemplateT::StepT>& steps = read.steps;
    PrintStateT state = PRINT_PLAIN;
    ConversionT c;
    const char* text = line.text;
    for (std::size_t at = 0; at < FormatLineT::TEXT_SIZE && text[at] != '\0'; ++at)
    {
        const char ch = text[at];
        switch (ch)
        {
        case '%':
            if (state == PRINT_PERCENT)
            {
                addRun(steps, at);
                state = PRINT_PLAIN;
            }
            else
            {
                c = ConversionT{};
                state = PRINT_PERCENT;
            }
            continue;
        case ' ':
        case '#':
        case '+':
        case '-':
            if (state == PRINT_PERCENT || state == PRINT_FLAG)
            {
                c.blank = c.blank || ch == ' ';
                c.alternate = c.alternate || ch == '#';
                c.plus = c.plus || ch == '+';
                c.left = c.left || ch == '-';
                state = PRINT_FLAG;
                continue;
            }
            break;
        case '0':
            if (state == PRINT_PERCENT || state == PRINT_FLAG)
            {
                c.zero = true;
                state = PRINT_FLAG;
                continue;
            }
            if (state == PRINT_WIDTH)
            {
                addDigit(c.width, ch);
                continue;
            }
            if (state == PRINT_DOT || state == PRINT_PRECISION)
            {
                addDigit(c.precision, ch);
                state = PRINT_PRECISION;
                continue;
            }
            break;
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            if (state == PRINT_PERCENT || state == PRINT_FLAG || state == PRINT_WIDTH)
            {
                addDigit(c.width, ch);
                state = PRINT_WIDTH;
                continue;
            }
            if (state == PRINT_DOT || state == PRINT_PRECISION)
            {
                addDigit(c.precision, ch);
                state = PRINT_PRECISION;
                continue;
            }
            break;
        case '.':
            if (state == PRINT_PERCENT || state == PRINT_FLAG || state == PRINT_WIDTH)
            {
                c.precision = 0;
                state = PRINT_DOT;
                continue;
            }
            break;
        case 'L':
        case 'h':
        case 'l':
            if (state == PRINT_PERCENT || state == PRINT_FLAG || state == PRINT_WIDTH || state == PRINT_PRECISION)
            {
                c.shortSize = ch == 'h';
                c.longSize = ch == 'l';
                c.longDouble = ch == 'L';
                state = PRINT_SIZE;
                continue;
            }
            break;
        case 'E':
        case 'c':
        case 'd':
        case 'e':
        case 'f':
        case 'g':
        case 'i':
        case 'o':
        case 's':
        case 'x':
            if (state != PRINT_PLAIN && state != PRINT_DOT)
            {
                state = PRINT_PLAIN;
                TemplateT::StepT step;
                step.conversion = ch;
                step.spec = c;
                steps.push_back(step);
                continue;
            }
            break;
        default:
            break;
        }
        // Any other character, or one that does not fit the state, is
        // written as it is.
        state = PRINT_PLAIN;
        if (ch == '\\' && at + 1 < FormatLineT::TEXT_SIZE && text[at + 1] == '\\')
            ++at;
        addRun(steps, at);
    }
}

const CPrintfImpl::TemplateT& CPrintfImpl::templateOf(const FormatLineT& line)
{
    if (!m_templates)
        m_templates = std::make_unique<TemplateCacheT>();
    std::vector<TemplateT>& templates = m_templates->templates;
    for (TemplateT& known : templates)
    {
        if (known.line != &line)
            continue;
        if (!known.holds(line))
            readTemplate(line, known);
        return known;
    }
    if (templates.size() >= TemplateCacheT::MOST)
        templates.clear();
    templates.emplace_back();
    readTemplate(line, templates.back());
    return templates.back();
}

short CPrintfImpl::Print(FormatLineT* line, char* output, std::size_t size, bool withOptional)
{
    if (output == nullptr || size == 0 || line == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    BoundedTextC out(output, size);
    if (m_state == STATE_DETACHED || m_format == nullptr)
        return FORMAT_RC_DONE;
    line->cursor = 0;
    const TemplateT& read = templateOf(*line);
    std::size_t next = 0;
    for (const TemplateT::StepT& step : read.steps)
    {
        if (step.conversion == 0)
        {
            if (step.length == 1)
                out.put(read.text[step.from]);
            else
                out.put(read.text.data() + step.from, step.length);
            continue;
        }
        if (next >= line->fieldCount || next >= FormatLineT::FIELD_SLOTS)
            return FORMAT_RC_NOT_FOUND;
        FormatFieldT& field = line->fields[next++];
        line->cursor = static_cast<std::int32_t>(next);
        // A field without a unit class keeps its letter unit (the class has no letter).
        if (field.unit == FORMAT_UNIT_LETTER && field.unitClass != FORMAT_CLASS_NONE)
            field.unit = m_format->selectUnitKind(field.unitClass);
        ConversionT c = step.spec;
        const short rc = convertField(m_source, *m_format, step.conversion, c, field, out, withOptional);
        if (rc != FORMAT_RC_DONE)
            return rc;
    }
    return FORMAT_RC_DONE;
}
