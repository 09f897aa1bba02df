/*
 * Implements a text of fixed capacity in 16-bit units, with narrow and wide assignment,
 * printf-like formatting, number parsing and loading from the text resources. Every operation
 * keeps one invariant: the units below m_length are non-zero and the rest of the buffer is zero.
 * Overlong input clears the string when it is assigned or formatted, but is cut when it is
 * appended or loaded by id. Wide formatting splits the format into conversions, lets snprintf
 * produce the numbers and collects everything in a bounded sink before the string takes it over.
 * The free functions at the end convert plain buffers without a string object.
 */
#include "app/framework/FixStringT.h"

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "app/framework/ByteOrder.h"
#include "app/framework/UiResourcesC.h"

char FixStringT::s_narrowScratch[120];
char16_t FixStringT::s_wideScratch[120];

namespace {

// Length of a zero-terminated text, but never counting past limit + 1, so an
// overlong or unterminated text is recognised without running through it.
template <typename CharT>
std::uint32_t boundedLength(const CharT* text, std::uint32_t limit)
{
    std::uint32_t n = 0;
    // The test of n comes first, so the unit at index limit is the last one read. With a limit of
    // 3 an overlong text gives 4.
    while (n <= limit && text[n] != 0)
        ++n;
    return n;
}

// A fixed set of characters: unlike isspace it does not depend on the locale and accepts negative
// char values.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading white space, an optional sign and digits; the rest is ignored.
// Values beyond 32 bits are held at the nearest limit.
std::int32_t parseInteger(const char* s)
{
    while (isBlank(*s))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    std::int64_t value = 0;
    while (isDigit(*s)) {
        value = value * 10 + (*s++ - '0');
        // Holding the value at 2147483648 after each digit keeps the 64-bit sum from overflowing
        // however many digits follow, and still leaves room for -2147483648.
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
            value = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    // Only a positive value can still be one too high: "2147483648" becomes 2147483647, while
    // "-2147483648" is kept as it is.
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

// The longest decimal number at the start (after white space): sign, digits,
// point, digits, exponent. Hexadecimal, "inf" and "nan" are not numbers here.
double parseDecimal(const char* s)
{
    while (isBlank(*s))
        ++s;
    const char* start = s;
    const char* p = s;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    while (isDigit(*p)) {
        ++p;
        digits = true;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    // A sign or a point alone is no number, whereas "5." and ".5" both are.
    if (!digits)
        return 0.0;
    // The exponent counts only when a digit follows it: "2e-3" is read whole, "2e" and "2e+" are
    // read as 2.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (isDigit(*q)) {
            while (isDigit(*q))
                ++q;
            p = q;
        }
    }
    // Only the accepted characters reach strtod, which would otherwise read "0x1F" as 31; here it
    // sees just "0". The copy fits because the text comes from a narrowed FixStringT of at most
    // MAX_LENGTH characters.
    char number[FixStringT::MAX_LENGTH + 1];
    const auto n = static_cast<std::size_t>(p - start);
    std::memcpy(number, start, n);
    number[n] = '\0';
    return std::strtod(number, nullptr);
}

// Collects formatted units into a fixed buffer, counting what did not fit.
class WideSinkT
{
public:
    WideSinkT(char16_t* buffer, std::uint32_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

    void put(char16_t unit) { putRepeated(unit, 1); }

    // Stores units while one more and the terminator still fit, then just adds the remainder to
    // the count, so a huge padding width costs no long loop. A capacity of 120 stores 119 units.
    void putRepeated(char16_t unit, std::uint64_t count)
    {
        while (count > 0 && m_produced + 1 < m_capacity) {
            m_buffer[m_produced++] = unit;
            --count;
        }
        m_produced += count;
    }

    // After an overflow m_produced lies beyond the buffer, so the terminator goes into the last
    // place, which putRepeated never fills.
    void terminate() { m_buffer[m_produced < m_capacity ? m_produced : m_capacity - 1] = 0; }

    std::uint64_t produced() const { return m_produced; }

private:
    char16_t* m_buffer;
    std::uint64_t m_capacity;
    std::uint64_t m_produced = 0;
};

// One conversion as parseConversion reads it. The member spec is the same conversion rebuilt in
// narrow characters for snprintf; the other members let formatWideArgs choose the argument type
// and pad characters and texts by hand.
struct ConversionT
{
    char spec[48];
    std::uint32_t specLength = 0;
    bool leftAlign = false;
    std::int64_t width = 0;
    // -1 means that no precision was given, which differs from a precision of 0.
    std::int64_t precision = -1;
    char length[3] = {0, 0, 0};
    char kind = 0;

    // Refuses a character that would leave no place for the terminator, so a spec holds at most 47
    // characters. A refusal makes the whole format fail.
    bool add(char c)
    {
        if (specLength + 1 >= sizeof spec)
            return false;
        spec[specLength++] = c;
        spec[specLength] = '\0';
        return true;
    }

    // Writes the value of a '*' as digits, so that snprintf later needs only the converted
    // argument itself.
    bool addNumber(std::int64_t value)
    {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
        for (const char* d = digits; *d != '\0'; ++d)
            if (!add(*d))
                return false;
        return true;
    }
};

// Reads one conversion after its '%'; fmt is left on its last unit. Argument
// widths and precisions ('*') are taken from the arguments as printf does.
bool parseConversion(const char16_t*& fmt, ConversionT& conv, va_list& ap)
{
    // Units beyond ASCII become 0x7F, which matches no flag, digit or letter. Cutting off the high
    // byte instead could turn a foreign character into a valid conversion.
    auto narrow = [](char16_t u) { return u < 128 ? static_cast<char>(u) : '\x7f'; };
    conv.add('%');
    for (;; ++fmt) {
        const char c = narrow(*fmt);
        if (c != '-' && c != '+' && c != ' ' && c != '#' && c != '0')
            break;
        if (c == '-')
            conv.leftAlign = true;
        if (!conv.add(c))
            return false;
    }
    if (*fmt == u'*') {
        const int w = va_arg(ap, int);
        ++fmt;
        conv.width = w;
        // As in printf, a negative argument width means left alignment: -6 becomes the flag '-'
        // and width 6. Widening before the negation keeps INT_MIN representable.
        if (w < 0) {
            conv.leftAlign = true;
            conv.width = -static_cast<std::int64_t>(w);
            if (!conv.add('-'))
                return false;
        }
        if (!conv.addNumber(conv.width))
            return false;
    } else {
        while (isDigit(narrow(*fmt))) {
            conv.width = conv.width * 10 + (*fmt - u'0');
            if (conv.width > INT_MAX || !conv.add(narrow(*fmt)))
                return false;
            ++fmt;
        }
    }
    if (*fmt == u'.') {
        ++fmt;
        // A point without digits after it means precision 0, so "%.s" prints nothing of its text.
        std::int64_t precision = 0;
        if (*fmt == u'*') {
            precision = va_arg(ap, int);
            ++fmt;
        } else {
            while (isDigit(narrow(*fmt))) {
                precision = precision * 10 + (*fmt - u'0');
                if (precision > INT_MAX)
                    return false;
                ++fmt;
            }
        }
        // A negative precision counts as none.
        if (precision >= 0) {
            conv.precision = precision;
            if (!conv.add('.') || !conv.addNumber(precision))
                return false;
        }
    }
    std::uint32_t lengthChars = 0;
    // A second letter is taken only when it repeats h or l. In "%lhd" the h therefore becomes the
    // conversion letter, which formatWideArgs rejects.
    while (lengthChars < 2) {
        const char c = narrow(*fmt);
        const bool doubled = lengthChars == 1 && c == conv.length[0] && (c == 'h' || c == 'l');
        const bool first = lengthChars == 0 &&
                           (c == 'h' || c == 'l' || c == 'L' || c == 'z' || c == 'j' || c == 't');
        if (!doubled && !first)
            break;
        conv.length[lengthChars++] = c;
        if (!conv.add(c))
            return false;
        ++fmt;
    }
    // When the format ends inside a conversion, kind becomes 0 and formatWideArgs returns false
    // before its loop can step past the terminator.
    conv.kind = narrow(*fmt);
    return conv.add(conv.kind);
}

// Widens a number that snprintf formatted, counting also what did not fit.
bool putNumber(WideSinkT& sink, const char* text, int produced)
{
    if (produced < 0)
        return false;
    for (const char* p = text; *p != '\0'; ++p)
        sink.put(static_cast<unsigned char>(*p));
    // The buffer holds at most 127 characters of the number, while produced is its full length.
    // The difference is counted as blanks to keep the total true: "%200d" counts 200. These blanks
    // are not stored, since 127 characters already overfill the 120-unit scratch buffer.
    const std::size_t written = std::strlen(text);
    if (static_cast<std::size_t>(produced) > written)
        sink.putRepeated(u' ', static_cast<std::size_t>(produced) - written);
    return true;
}

template <typename CharT>
void putText(WideSinkT& sink, const ConversionT& conv, const CharT* text)
{
    // The substitute goes through the same path, so width and precision apply to it too.
    if (text == nullptr) {
        putText(sink, conv, "(null)");
        return;
    }
    std::uint64_t n = 0;
    while (text[n] != 0 && (conv.precision < 0 || n < static_cast<std::uint64_t>(conv.precision)))
        ++n;
    // Width 5 with a text of three units gives 2 blanks; a text longer than the width gets none
    // and is not cut.
    const std::uint64_t pad = conv.width > static_cast<std::int64_t>(n) ? conv.width - n : 0;
    if (!conv.leftAlign)
        sink.putRepeated(u' ', pad);
    // The unsigned step keeps a narrow byte such as 0xE4 at unit 0x00E4; a signed char would
    // become 0xFFE4.
    for (std::uint64_t i = 0; i < n; ++i)
        sink.put(static_cast<std::make_unsigned_t<CharT>>(text[i]));
    if (conv.leftAlign)
        sink.putRepeated(u' ', pad);
}

// Copies plain units and carries out each conversion in turn. The argument list comes by reference
// because parseConversion may take a width or precision from it before the value is taken here. On
// false the sink may hold part of the output, which formatWide discards.
bool formatWideArgs(WideSinkT& sink, const char16_t* fmt, va_list& ap)
{
    char number[128];
    for (; *fmt != 0; ++fmt) {
        if (*fmt != u'%') {
            sink.put(*fmt);
            continue;
        }
        ++fmt;
        ConversionT conv;
        if (!parseConversion(fmt, conv, ap))
            return false;
        // An h selects narrow arguments: "%s" and "%c" take 16-bit units, while "%hs", "%S", "%hc"
        // and "%C" take char.
        const bool narrowArg = conv.length[0] == 'h';
        const bool wideLong = conv.length[0] == 'l' && conv.length[1] == 0;
        int produced = 0;
        switch (conv.kind) {
        case '%':
            sink.put(u'%');
            break;
        case 'c':
        case 'C': {
            const int value = va_arg(ap, int);
            const char16_t unit = (conv.kind == 'C' || narrowArg)
                                      ? static_cast<unsigned char>(value)
                                      : static_cast<char16_t>(value);
            const std::uint64_t pad = conv.width > 1 ? conv.width - 1 : 0;
            if (!conv.leftAlign)
                sink.putRepeated(u' ', pad);
            sink.put(unit);
            if (conv.leftAlign)
                sink.putRepeated(u' ', pad);
            break;
        }
        case 's':
        case 'S':
            if (conv.kind == 'S' || narrowArg)
                putText(sink, conv, va_arg(ap, const char*));
            else
                putText(sink, conv, va_arg(ap, const char16_t*));
            break;
        case 'd':
        case 'i':
            // Each argument must be fetched with the type its length letters name, or later
            // arguments would be read wrongly. Values for h and hh arrive promoted to int and use
            // the last branch; snprintf narrows them by the spec.
            if (conv.length[0] == 'l' && conv.length[1] == 'l')
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, long long));
            else if (wideLong)
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, long));
            else if (conv.length[0] == 'j')
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, intmax_t));
            else if (conv.length[0] == 'z' || conv.length[0] == 't')
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, ptrdiff_t));
            else if (conv.length[0] == 'L')
                return false;
            else
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, int));
            if (!putNumber(sink, number, produced))
                return false;
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (conv.length[0] == 'l' && conv.length[1] == 'l')
                produced = std::snprintf(number, sizeof number, conv.spec,
                                         va_arg(ap, unsigned long long));
            else if (wideLong)
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, unsigned long));
            else if (conv.length[0] == 'j')
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, uintmax_t));
            else if (conv.length[0] == 'z' || conv.length[0] == 't')
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, size_t));
            else if (conv.length[0] == 'L')
                return false;
            else
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, unsigned));
            if (!putNumber(sink, number, produced))
                return false;
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // A single l changes nothing for floating-point values, as in printf; any other letter
            // but L fails the format.
            if (conv.length[0] == 'L')
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, long double));
            else if (conv.length[0] == 0 || wideLong)
                produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, double));
            else
                return false;
            if (!putNumber(sink, number, produced))
                return false;
            break;
        case 'p':
            if (conv.length[0] != 0)
                return false;
            produced = std::snprintf(number, sizeof number, conv.spec, va_arg(ap, void*));
            if (!putNumber(sink, number, produced))
                return false;
            break;
        default:
            // %n, an unknown conversion or a format that ends inside one.
            return false;
        }
    }
    return true;
}

bool formatWideInto(WideSinkT& sink, const char16_t* fmt, va_list ap)
{
    // A local copy, so the conversions can take the arguments by reference.
    va_list args;
    // Where va_list is an array type, the parameter ap has decayed to a pointer and could not bind
    // to a va_list reference.
    va_copy(args, ap);
    const bool ok = formatWideArgs(sink, fmt, args);
    va_end(args);
    return ok;
}

} // namespace

FixStringT::FixStringT()
{
    clear();
}

// A zero character gives the empty string, because a zero below m_length would break the
// invariant. The cast keeps bytes above 0x7F from being sign-extended.
FixStringT::FixStringT(char c)
{
    clear();
    if (c != 0) {
        m_text[0] = static_cast<unsigned char>(c);
        m_length = 1;
    }
}

FixStringT::FixStringT(char16_t c)
{
    clear();
    if (c != 0) {
        m_text[0] = c;
        m_length = 1;
    }
}

void FixStringT::clear()
{
    std::memset(m_text, 0, sizeof m_text);
    m_length = 0;
}

// Checks the invariant for the whole buffer: a zero inside the text fails, and so does a leftover
// unit behind its end.
bool FixStringT::isValid() const
{
    if (m_length > MAX_LENGTH)
        return false;
    for (std::uint32_t i = 0; i <= MAX_LENGTH; ++i)
        if ((m_text[i] != 0) != (i < m_length))
            return false;
    return true;
}

bool FixStringT::equals(const FixStringT& other) const
{
    // Refusing a length beyond MAX_LENGTH, even when both strings have it, keeps memcmp inside the
    // buffers.
    if (m_length != other.m_length || m_length > MAX_LENGTH)
        return false;
    return std::memcmp(m_text, other.m_text, (m_length + 1) * sizeof(char16_t)) == 0;
}

// Does not check count: the callers must keep it within MAX_LENGTH, or the unsigned size of the
// fill would wrap.
void FixStringT::setUnits(const char16_t* units, std::uint32_t count)
{
    // units may lie inside this string (substring), hence memmove.
    std::memmove(m_text, units, count * sizeof(char16_t));
    std::memset(m_text + count, 0, (MAX_LENGTH + 1 - count) * sizeof(char16_t));
    m_length = count;
}

void FixStringT::assign(const FixStringT& other)
{
    if (&other == this)
        return;
    // A source that breaks the invariant empties this string instead of passing its bad state on.
    if (other.isValid())
        *this = other;
    else
        clear();
}

void FixStringT::assignNarrow(const char* text)
{
    if (text == nullptr) {
        clear();
        return;
    }
    const std::uint32_t n = boundedLength(text, MAX_LENGTH);
    // A text that is too long is dropped as a whole, not cut.
    if (n > MAX_LENGTH) {
        clear();
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        m_text[i] = static_cast<unsigned char>(text[i]);
    std::memset(m_text + n, 0, (MAX_LENGTH + 1 - n) * sizeof(char16_t));
    m_length = n;
}

// Treats null and overlong input as assignNarrow does. The text may lie in this string's own
// buffer, because setUnits moves it before it fills the rest.
void FixStringT::assignWide(const char16_t* text)
{
    if (text == nullptr) {
        clear();
        return;
    }
    const std::uint32_t n = boundedLength(text, MAX_LENGTH);
    if (n > MAX_LENGTH)
        clear();
    else
        setUnits(text, n);
}

// Reduces the string in place to count units from index on; a range past the end leaves it
// unchanged. The 64-bit sum matters: in 32 bits, index 0xFFFFFFFF with count 2 would wrap to 1 and
// pass.
void FixStringT::substring(std::uint32_t index, std::uint32_t count)
{
    if (static_cast<std::uint64_t>(index) + count > m_length)
        return;
    setUnits(m_text + index, count);
}

void FixStringT::append(const FixStringT& other)
{
    // Copy first: other may be this string.
    const FixStringT source = other;
    std::uint32_t n = source.m_length;
    // Only what fits is taken: with 3 units free, a source of 5 adds its first 3.
    if (n > MAX_LENGTH - m_length)
        n = MAX_LENGTH - m_length;
    std::memcpy(m_text + m_length, source.m_text, n * sizeof(char16_t));
    m_length += n;
    std::memset(m_text + m_length, 0, (MAX_LENGTH + 1 - m_length) * sizeof(char16_t));
}

// A text longer than MAX_LENGTH comes out of assignNarrow empty and adds nothing, while one that
// merely exceeds the free space is cut by append.
void FixStringT::appendNarrow(const char* text)
{
    FixStringT source;
    source.assignNarrow(text);
    append(source);
}

void FixStringT::appendChar(char c)
{
    append(FixStringT(c));
}

FixStringT FixStringT::concat(const FixStringT& left, const FixStringT& right)
{
    FixStringT result;
    result.assign(left);
    result.append(right);
    return result;
}

// Returns the full length of the result, or -1. An unusable format string leaves the text as it
// was, and a formatting error clears it. A result beyond MAX_LENGTH also clears it but still
// returns its length, which tells this case from an empty result.
int FixStringT::format(const char* fmt, ...)
{
    if (fmt == nullptr || boundedLength(fmt, MAX_LENGTH) > MAX_LENGTH)
        return -1;
    va_list ap;
    va_start(ap, fmt);
    const int produced = std::vsnprintf(s_narrowScratch, sizeof s_narrowScratch, fmt, ap);
    va_end(ap);
    if (produced < 0) {
        clear();
        return -1;
    }
    if (static_cast<std::uint32_t>(produced) > MAX_LENGTH)
        clear();
    else
        assignNarrow(s_narrowScratch);
    return produced;
}

int FixStringT::formatWide(const char16_t* fmt, ...)
{
    if (fmt == nullptr || boundedLength(fmt, MAX_LENGTH) > MAX_LENGTH)
        return -1;
    // The result is built outside m_text, so an argument may point at this string's own text.
    WideSinkT sink(s_wideScratch, sizeof s_wideScratch / sizeof s_wideScratch[0]);
    va_list ap;
    va_start(ap, fmt);
    const bool ok = formatWideInto(sink, fmt, ap);
    va_end(ap);
    sink.terminate();
    if (!ok) {
        clear();
        return -1;
    }
    const std::uint64_t produced = sink.produced();
    if (produced > MAX_LENGTH)
        clear();
    else
        assignWide(s_wideScratch);
    // The count is 64 bits wide because padding widths may add up beyond an int; the return value
    // stops at INT_MAX.
    return produced > INT_MAX ? INT_MAX : static_cast<int>(produced);
}

// The buffer needs room for m_length + 1 characters. On false the part behind the wide unit is
// already written, so the content must not be used. The signed counter lets the loop end below 0.
bool FixStringT::narrowInto(char* buffer) const
{
    // From the terminator back to unit 0, stopping at a wide unit.
    for (std::int64_t i = m_length; i >= 0; --i) {
        if (m_text[i] > 0xFF)
            return false;
        buffer[i] = static_cast<char>(m_text[i]);
    }
    return true;
}

bool FixStringT::toNarrow(char* buffer, std::uint32_t bufferSize) const
{
    // The terminator needs a place too: 5 units require a bufferSize of at least 6.
    if (buffer == nullptr || bufferSize <= m_length)
        return false;
    return narrowInto(buffer);
}

// Returns 0.0 for a text without a number and also when a unit above 0xFF stands anywhere in it,
// even behind valid digits.
double FixStringT::toDouble() const
{
    if (!narrowInto(s_narrowScratch))
        return 0.0;
    return parseDecimal(s_narrowScratch);
}

// Reads the leading integer only, so "12.7" gives 12; a unit above 0xFF anywhere gives 0.
std::int32_t FixStringT::toInt() const
{
    if (!narrowInto(s_narrowScratch))
        return 0;
    return parseInteger(s_narrowScratch);
}

std::int32_t FixStringT::toLong() const
{
    return toInt();
}

namespace {

// Units of a stored text before its terminator, never past the item.
std::uint32_t storedTextLength(const std::uint8_t* item, std::uint32_t itemLength)
{
    // Stored units take two bytes, high byte first. An odd last byte is left out: 7 bytes hold 3
    // units.
    const std::uint32_t units = itemLength / 2;
    std::uint32_t n = 0;
    while (n < units && readU16BE(item + 2 * n) != 0)
        ++n;
    return n;
}

} // namespace

// An id without a text leaves the string empty, and a long text is cut at MAX_LENGTH. The clear at
// the start also supplies the zeros behind the copied units.
void FixStringT::loadText(TEXT_ID id)
{
    clear();
    const std::uint8_t* item = nullptr;
    std::uint32_t itemLength = 0;
    if (!UiResourcesC::getInstance()->getText(id, item, itemLength))
        return;
    std::uint32_t n = storedTextLength(item, itemLength);
    if (n > MAX_LENGTH)
        n = MAX_LENGTH;
    for (std::uint32_t i = 0; i < n; ++i)
        m_text[i] = readU16BE(item + 2 * i);
    m_length = n;
}

// Tests the stored text before it changes anything, so on false the string keeps its old content,
// where loadText would have emptied it or cut the text.
bool FixStringT::loadTextChecked(TEXT_ID id)
{
    const std::uint8_t* item = nullptr;
    std::uint32_t itemLength = 0;
    if (!UiResourcesC::getInstance()->getText(id, item, itemLength) ||
        storedTextLength(item, itemLength) > MAX_LENGTH)
        return false;
    loadText(id);
    return true;
}

std::uint32_t wideTextLength(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    std::uint32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Counts display columns: units up to 126 take one and higher ones two, so "A" followed by U+4E2D
// is 3 wide.
std::uint16_t textDisplayWidth(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    std::uint16_t width = 0;
    for (; *text != 0; ++text)
        width = static_cast<std::uint16_t>(width + (*text > 126 ? 2 : 1));
    return width;
}

// Has no limit of its own: dest must hold the whole of src and a terminator. A null src gives an
// empty text.
void narrowToWide(char16_t* dest, const char* src)
{
    if (dest == nullptr)
        return;
    if (src != nullptr)
        for (; *src != '\0'; ++src)
            *dest++ = static_cast<unsigned char>(*src);
    *dest = 0;
}

// Returns the place of the terminator, so a caller can go on writing there with the capacity that
// is left. Capacity 4 with "abcde" stores "abc" and returns dest + 3.
char16_t* narrowToWideN(char16_t* dest, std::uint32_t capacity, const char* src)
{
    if (dest == nullptr || capacity == 0)
        return nullptr;
    std::uint32_t n = 0;
    if (src != nullptr)
        for (; n + 1 < capacity && src[n] != '\0'; ++n)
            dest[n] = static_cast<unsigned char>(src[n]);
    dest[n] = 0;
    return dest + n;
}

// Replaces each unit above 0xFF by a blank and then returns false, as it does for a null src.
// Cutting the text at the capacity does not affect the result.
bool wideToNarrowN(char* dest, std::uint32_t capacity, const char16_t* src)
{
    if (dest == nullptr || capacity == 0)
        return false;
    if (src == nullptr) {
        dest[0] = '\0';
        return false;
    }
    bool allFit = true;
    std::uint32_t n = 0;
    for (; n + 1 < capacity && src[n] != 0; ++n) {
        if (src[n] > 0xFF) {
            dest[n] = ' ';
            allFit = false;
        } else {
            dest[n] = static_cast<char>(src[n]);
        }
    }
    dest[n] = '\0';
    return allFit;
}

bool wideToNarrow(char* dest, const char16_t* src)
{
    // UINT32_MAX sets no practical limit, so dest must have room for all of src and the
    // terminator.
    return wideToNarrowN(dest, UINT32_MAX, src);
}
