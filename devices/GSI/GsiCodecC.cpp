#include "devices/GSI/GsiCodecC.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "devices/FSMgr/FSMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "platform/CoreTypes.h"
#include "platform/FileC.h"

namespace
{
const unsigned short GSICODEC_STA_ANGLE_UNIT = 40;
const unsigned short GSICODEC_STA_LENGTH_UNIT = 41;
const unsigned short STA_DISTANCE_DECIMALS = 51;
const unsigned short GSICODEC_STA_HZ_COUNTER_CLOCKWISE = 171;
const unsigned short SV_BLOCK_COUNTER = 920;

// Temporary-pool entries read for every line; 321 and 322 carry the two
// information digits of angle words.
// The entries read before the words, in this order: the last one read is
// what a template without its own entries writes.
const unsigned short LEADING_READS[] = {311, 341, 1004};
const unsigned short ENTRY_INFO_1 = 321;
const unsigned short ENTRY_INFO_2 = 322;
const unsigned short INFO_ENTRIES[] = {ENTRY_INFO_1, ENTRY_INFO_2};
const unsigned short ENTRY_LAST_READ = 331;

const double GSICODEC_TWO_PI = 6.28318530717958;
const double GSICODEC_METRE_TO_FEET = 3.280839895013123;
// The block field has four digits; the counter wraps behind 9999.
const long BLOCK_WRAP = 10000;

const char* const END_OF_LINE = "\r\n";

// The template's items: how many ST items, the digit of the first, and the
// word indices in order.
struct TemplateT
{
    int stCount = 0;
    char firstDigit = 0;
    std::vector<unsigned short> words;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

TemplateT parseTemplate(const char* t)
{
    TemplateT out;
    if (t == nullptr)
        return out;
    const size_t len = std::strlen(t);
    size_t pos = 0;
    size_t idStart = 0;
    // ST items: "T", three characters, then the next "^" and its digit.
    for (;;)
    {
        const char* found = std::strchr(t + pos, 'T');
        if (found == nullptr)
            break;
        size_t at = size_t(found - t);
        if (at + 4 > len)
            break;
        const char* caret = std::strchr(t + at + 4, '^');
        if (caret == nullptr || caret[1] == '\0')
            break;
        if (out.stCount == 0)
            out.firstDigit = caret[1];
        ++out.stCount;
        pos = size_t(caret - t) + 2;
        idStart = pos;
    }
    if (out.stCount == 0)
        return out;
    // ID items behind the last ST item: "D" and up to three digits.
    for (size_t i = idStart; i < len; ++i)
    {
        if (t[i] != 'D')
            continue;
        unsigned value = 0;
        size_t n = 0;
        while (n < 3 && i + 1 + n < len && isDigit(t[i + 1 + n]))
        {
            value = value * 10 + unsigned(t[i + 1 + n] - '0');
            ++n;
        }
        if (n > 0)
            out.words.push_back(static_cast<unsigned short>(value));
        i += n;
    }
    return out;
}

// The template parsed last, kept with its text: a job's lines come from a
// handful of templates, one after the other.
const TemplateT& parsedTemplate(const char* t)
{
    thread_local std::string s_text;
    thread_local TemplateT s_parsed;
    thread_local bool s_valid = false;
    if (t == nullptr)
    {
        static const TemplateT s_none;
        return s_none;
    }
    if (!s_valid || s_text != t)
    {
        s_parsed = parseTemplate(t);
        s_text = t;
        s_valid = true;
    }
    return s_parsed;
}

bool readStatus(unsigned short id, short& value)
{
    StatusPoolIC* pool = StatusPoolIC::instance();
    short v = 0;
    if (pool == nullptr || pool->getStatus(id, v) != 0)
        return false;
    value = v;
    return true;
}


constexpr unsigned long long POWERS_OF_TEN[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};
constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// A number as "%0*lld" writes it: a minus sign, then the digits filled with
// '0' on the left to `width` characters in all. Made by hand: a line's
// words went through the C library's format parsing a dozen times.
std::size_t putInteger(char* out, long long value, int width)
{
    // The usual words first: a number of one or two digits without fill (a
    // word index, an information digit), and a non-negative value whose
    // digits fit its width, where the pairs written from the right make the
    // zeros of the fill as well.
    if (value >= 0)
    {
        const auto small = static_cast<unsigned long long>(value);
        if (width <= 1 && small < 10)
        {
            out[0] = static_cast<char>('0' + small);
            out[1] = '\0';
            return 1;
        }
        if (width <= 2 && small < 100)
        {
            out[0] = DIGIT_PAIRS[2 * small];
            out[1] = DIGIT_PAIRS[2 * small + 1];
            out[2] = '\0';
            return 2;
        }
        if (width > 2 && width < 20 && small < POWERS_OF_TEN[width])
        {
            unsigned long long rest = small;
            char* at = out + width;
            *at = '\0';
            int left = width;
            for (; left >= 2; left -= 2)
            {
                const unsigned pair = static_cast<unsigned>(rest % 100);
                rest /= 100;
                at -= 2;
                at[0] = DIGIT_PAIRS[2 * pair];
                at[1] = DIGIT_PAIRS[2 * pair + 1];
            }
            if (left == 1)
                *--at = static_cast<char>('0' + rest);
            return static_cast<std::size_t>(width);
        }
    }
    const bool minus = value < 0;
    unsigned long long magnitude = minus ? 0ULL - static_cast<unsigned long long>(value)
                                         : static_cast<unsigned long long>(value);
    // The digits counted first, then written from the last, two at a time.
    int digits = 1;
    while (digits < 20 && magnitude >= POWERS_OF_TEN[digits])
        ++digits;
    std::size_t length = 0;
    if (minus)
        out[length++] = '-';
    for (int fill = digits + (minus ? 1 : 0); fill < width; ++fill)
        out[length++] = '0';
    length += static_cast<std::size_t>(digits);
    out[length] = '\0';
    char* at = out + length;
    while (magnitude >= 100)
    {
        const unsigned pair = static_cast<unsigned>(magnitude % 100);
        magnitude /= 100;
        at -= 2;
        at[0] = DIGIT_PAIRS[2 * pair];
        at[1] = DIGIT_PAIRS[2 * pair + 1];
    }
    if (magnitude >= 10)
    {
        at -= 2;
        at[0] = DIGIT_PAIRS[2 * magnitude];
        at[1] = DIGIT_PAIRS[2 * magnitude + 1];
    }
    else
    {
        *--at = static_cast<char>('0' + magnitude);
    }
    return length;
}

// The eight digits of a number under 10^8, zeros on the left ("%08u"): its
// two halves of four digits and their pairs, each quotient a multiplication
// and a shift (exact in these ranges: 10^4 for any 32-bit number, 100 below
// 43,699), where the general writer divides four times one after the other.
void putEightDigits(char* out, std::uint32_t value)
{
    const auto high = static_cast<std::uint32_t>((std::uint64_t(value) * 3518437209ULL) >> 45);
    const std::uint32_t low = value - high * 10000;
    const std::uint32_t h1 = (high * 5243) >> 19;
    const std::uint32_t l1 = (low * 5243) >> 19;
    std::memcpy(out, DIGIT_PAIRS + 2 * h1, 2);
    std::memcpy(out + 2, DIGIT_PAIRS + 2 * (high - h1 * 100), 2);
    std::memcpy(out + 4, DIGIT_PAIRS + 2 * l1, 2);
    std::memcpy(out + 6, DIGIT_PAIRS + 2 * (low - l1 * 100), 2);
}

// One word put together as snprintf into its 160 characters would (the
// text stops at 159), written straight behind the words of the line made
// so far: a word left out (no value) is one whose length is never taken.
// The words whose data the lines of this thread cut to the word's width
// (GSI8: eight characters, GSI16: sixteen), since the start: the exporters
// compare it around a line to tell the operator what the format's rule cut.
thread_local unsigned long t_cutWords = 0;

class WordT
{
public:
    static constexpr std::size_t LIMIT = 159;
    // Room the line keeps behind its end for one word and the terminator
    // putInteger writes behind its digits.
    static constexpr std::size_t ROOM = LIMIT + 33;

    explicit WordT(char* at) : m_text(at) {}
    __attribute__((always_inline)) void put(char c)
    {
        if (m_length < LIMIT)
            m_text[m_length++] = c;
    }
    void put(const char* text, std::size_t length)
    {
        const std::size_t n = length < LIMIT - m_length ? length : LIMIT - m_length;
        std::memcpy(m_text + m_length, text, n);
        m_length += n;
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    // A literal's characters, its length known here: one store where the
    // word has room for them all, as nearly every word has.
    template <std::size_t N>
    void putLiteral(const char (&text)[N])
    {
        constexpr std::size_t length = N - 1;
        if (LIMIT - m_length >= length)
        {
            std::memcpy(m_text + m_length, text, length);
            m_length += length;
            return;
        }
        put(text, length);
    }
    // A word index, information or unit digit: up to three digits without
    // fill, as putNumber(value) writes them, without its call.
    __attribute__((always_inline)) void putSmall(long long value)
    {
        if (value < 0 || value > 999 || LIMIT - m_length < 3)
        {
            putNumber(value);
            return;
        }
        const auto v = static_cast<unsigned>(value);
        char* at = m_text + m_length;
        if (v < 10)
        {
            at[0] = static_cast<char>('0' + v);
            m_length += 1;
        }
        else if (v < 100)
        {
            std::memcpy(at, DIGIT_PAIRS + 2 * v, 2);
            m_length += 2;
        }
        else
        {
            at[0] = static_cast<char>('0' + v / 100);
            std::memcpy(at + 1, DIGIT_PAIRS + 2 * (v % 100), 2);
            m_length += 3;
        }
    }
    void putNumber(long long value, int width = 0)
    {
        // At most 21 characters and the terminator: straight into the word
        // where they fit whole, else cut as a character at a time.
        if (LIMIT - m_length >= 32)
        {
            m_length += putInteger(m_text + m_length, value, width);
            return;
        }
        char buf[32];
        put(buf, putInteger(buf, value, width));
    }
    // The text right-aligned in a field of the width, filled with '0' on
    // the left ("%08s" as the instrument's C library does it); longer texts
    // whole, or with `keepLast` only their last `width` characters.
    void putZeroPadded(const char* text, std::size_t width, bool keepLast = false)
    {
        if (text == nullptr)
            text = "";
        const std::size_t length = std::strlen(text);
        if (length < width)
        {
            const std::size_t fill = width - length;
            if (LIMIT - m_length >= fill)
            {
                std::memset(m_text + m_length, '0', fill);
                m_length += fill;
            }
            else
                for (std::size_t n = 0; n < fill; ++n)
                    put('0');
        }
        if (keepLast && length > width)
        {
            ++t_cutWords;
            put(text + (length - width), width);
        }
        else
            put(text, length);
    }
    // The digits of a non-negative number: rounded to an integer, the last
    // `width` digits when longer, zero-filled to `width`.
    void putDigits(double scaled, int width)
    {
        double r = std::floor(scaled + 0.5);
        const double wrap = width == 8 ? 1e8 : 1e16;
        if (r >= wrap)
        {
            ++t_cutWords;
            r = std::fmod(r, wrap);
        }
        const auto whole = static_cast<long long>(r);
        if (width == 8 && whole >= 0 && whole < 100000000 && LIMIT - m_length >= 8)
        {
            putEightDigits(m_text + m_length, static_cast<std::uint32_t>(whole));
            m_length += 8;
            return;
        }
        putNumber(whole, width);
    }
    std::size_t length() const { return m_length; }

private:
    char* m_text;
    std::size_t m_length = 0;
};

bool usable(double v)
{
    return std::isfinite(v) && isValidDouble(v);
}

// The GSI8 scale of a distance follows the unit digit it is written with,
// so the last digit is what the digit says (1 mm, 1/1000 ft, 0.1 mm, ...)
// for the feet units 3, 4 and 7 as well; without a known digit, the scale
// by the settings.
double gsi8LengthScale(int du, double bySettings)
{
    switch (du)
    {
    case 0:
    case 1:
        return 1000.0;
    case 6:
    case 7:
        return 10000.0;
    case 8:
        return 100000.0;
    default:
        return bySettings;
    }
}

bool isDistanceWord(unsigned short wi)
{
    return wi == 31 || (wi >= 81 && wi <= 88);
}

// The values of the entry read last.
struct CurrentT
{
    char* text = nullptr;
    double display = 0.0;
    double system = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
};

// The element parameters of alignment files (72, 74), the second height
// (831) and the chainage in word 11 are written as distances when their
// entry holds a number (word 11: of kind NUMBER2); 72 and 74 holding a text ("NON") are text words.
bool isDistanceLikeWord(unsigned short wi, const CurrentT& cur)
{
    if (wi == 831)
        return cur.kind != SPL_UNIT_TEXT;
    // An unset entry holds a coordinate 0: word 11 takes the kind the
    // alignment writer gives its chainage.
    if (wi == 11)
        return cur.kind == SPL_UNIT_NUMBER2;
    return (wi == 72 || wi == 74) && cur.kind != SPL_UNIT_TEXT;
}

// False where the pool has no such entry: the values stay those read last.
// reads: the line's status reads for the conversions.
bool readEntry(unsigned short id, CurrentT& cur, UnitConversionIC::StatusReadsT& reads)
{
    TPLMgrIC* tpl = TPLMgrIC::instance();
    if (tpl == nullptr)
        return false;
    // A number entry has no text of its own: it must not lend the text of
    // an earlier entry to a text word.
    char* text = nullptr;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    double display = cur.display, system = cur.system;
    if (tpl->getDataWith(id, text, display, system, kind, precision, reads) == DEV_RC_OUT_OF_RANGE)
        return false;
    cur.text = text;
    cur.display = display;
    cur.system = system;
    cur.kind = kind;
    return true;
}

// An answer of the pool's reads of several entries taken as readEntry
// takes its read.
bool takeEntry(const TPLMgrIC::EntryReadT& read, CurrentT& cur)
{
    if (read.rc == DEV_RC_OUT_OF_RANGE)
        return false;
    cur.text = read.text;
    cur.display = read.display;
    cur.system = read.system;
    cur.kind = read.kind;
    return true;
}

// The most words a line's one read of its entries takes; a template with
// more reads them one at a time.
constexpr std::size_t MAX_WORDS_READ_AT_ONCE = 32;

int infoDigit(const CurrentT& cur)
{
    return cur.text != nullptr && isDigit(cur.text[0]) ? cur.text[0] - '0' : 0;
}
} // namespace

GsiCodecC* GsiCodecC::getInstance()
{
    static std::once_flag s_once;
    static GsiCodecC* s_instance = nullptr;
    std::call_once(s_once, [] {
        s_instance = new GsiCodecC();
        GsiCodecIC::install(s_instance);
    });
    if (GsiCodecIC::instance() == nullptr)
        GsiCodecIC::install(s_instance);
    return s_instance;
}

namespace
{
// The codec holds no state, so it is in its slot from the moment the
// library is loaded.
[[maybe_unused]] const bool g_gsiCodecInstalled = (GsiCodecC::getInstance(), true);
} // namespace

short GsiCodecC::scanPrintFormat_GSI8(char* formatTemplate, unsigned short size, char* line)
{
    return encode(formatTemplate, size, line, false);
}

short GsiCodecC::scanPrintFormat_GSI16(char* formatTemplate, unsigned short size, char* line)
{
    return encode(formatTemplate, size, line, true);
}

short GsiCodecC::encode(const char* formatTemplate, unsigned short size, char* line, bool gsi16)
{
    if (line == nullptr)
        return DEV_RC_INVALID;
    const size_t capacity = size != 0 ? size : MAX_LINE_SIZE;
    const char* start = gsi16 && capacity >= 2 ? "*" : "";
    std::strcpy(line, start);

    const TemplateT& tpl = parsedTemplate(formatTemplate);
    if (tpl.stCount == 0)
        return DEV_RC_FAILED;

    // The statuses the conversions of the line's words read are read once
    // for the line (an angle read four each time, a length its unit), the
    // same values while the line is made; those read here are kept as read.
    UnitConversionIC::StatusReadsT reads;
    short angleUnit = 0, lengthUnit = 0, decimals = 0, ccw = 0;
    const bool angleRead = readStatus(GSICODEC_STA_ANGLE_UNIT, angleUnit);
    reads.keep(UnitConversionIC::StatusReadsT::ANGLE_UNIT, angleUnit, angleRead);
    const bool lengthRead = readStatus(GSICODEC_STA_LENGTH_UNIT, lengthUnit);
    reads.keep(UnitConversionIC::StatusReadsT::LENGTH_UNIT, lengthUnit, lengthRead);
    // Where the conversions show lengths in this unit as they are (metres),
    // the pool's reads leave their conversion out.
    UnitConversionIC* const conversions = UnitConversionIC::instance();
    reads.lengthsAsSystem = lengthRead && conversions != nullptr && conversions->lengthDisplaysAsSystem(lengthUnit);
    readStatus(STA_DISTANCE_DECIMALS, decimals);
    const bool ccwRead = readStatus(GSICODEC_STA_HZ_COUNTER_CLOCKWISE, ccw);
    reads.keep(UnitConversionIC::StatusReadsT::HZ_COUNTER_CLOCKWISE, ccw, ccwRead);

    const bool blocks = tpl.stCount > 1;
    long block = 0;
    if (blocks)
    {
        if (SPLMgrIC* spl = SPLMgrIC::instance())
        {
            double display = 0.0, counter = 0.0;
            if (spl->getSysValue(SV_BLOCK_COUNTER, display, counter, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT) ==
                    DEV_RC_OK &&
                usable(counter) && std::fabs(counter) < 1e9)
            {
                block = long(counter);
                spl->setSysValue(SV_BLOCK_COUNTER, counter + 1.0, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
            }
        }
        block = ((block % BLOCK_WRAP) + BLOCK_WRAP) % BLOCK_WRAP;
    }

    // A read replaces all that the one before it left, so the entries
    // before the first information digit count only where the pool has no
    // entry for that digit.
    // The two digits' entries are read in one call; where the first is
    // missing, the entries before it and the second are read one at a time
    // after all (the order they count in).
    CurrentT cur;
    TPLMgrIC::EntryReadT infoReads[2];
    TPLMgrIC* const infoPool = TPLMgrIC::instance();
    if (infoPool != nullptr)
    {
        infoReads[0].display = cur.display;
        infoReads[0].system = cur.system;
        infoPool->getDataWithEach(INFO_ENTRIES, 2, infoReads, reads);
    }
    const bool firstRead = infoPool != nullptr ? takeEntry(infoReads[0], cur) : readEntry(ENTRY_INFO_1, cur, reads);
    const bool infoAtOnce = infoPool != nullptr && firstRead;
    if (!firstRead)
        for (unsigned short id : LEADING_READS)
            readEntry(id, cur, reads);
    const int info1 = infoDigit(cur);
    if (infoAtOnce)
        takeEntry(infoReads[1], cur);
    else
        readEntry(ENTRY_INFO_2, cur, reads);
    const int info2 = infoDigit(cur);
    // Digit 1 (export) and 2 (recording) take each word's own entry; any
    // other digit writes the entry read last into every word.
    const bool readEach = tpl.firstDigit == '1' || tpl.firstDigit == '2';
    // Where each word reads its entry, the first word's read replaces all
    // that the last fixed read left: that one is read only when the pool
    // has no entry for the first word.
    bool lastReadPending = readEach && !tpl.words.empty();
    if (!lastReadPending)
        readEntry(ENTRY_LAST_READ, cur, reads);

    int au = gsi16 ? 0 : info2;
    if (angleUnit >= 0 && angleUnit <= 3)
        au = angleUnit + 2;
    int du = gsi16 ? 0 : info2;
    const bool feetUnit = (lengthUnit >= 1 && lengthUnit <= 4) || lengthUnit == 7;
    if (lengthUnit == 0 && decimals == 3)
        du = 0;
    else if (lengthUnit == 0 && decimals == 4)
        du = 6;
    else if (feetUnit && decimals == 3)
        du = 1;
    else if (feetUnit && decimals == 4)
        du = 7;

    // GSI8 scales of the 8-digit numbers.
    double angleScale = 0.0;
    if (angleUnit >= 0 && angleUnit <= 2)
        angleScale = 100000.0;
    else if (angleUnit == 3)
        angleScale = 10000.0;
    double lengthScale = 0.0;
    if (lengthUnit >= 0 && lengthUnit <= 2)
        lengthScale = decimals == 3 ? 1000.0 : 10000.0;
    else if (lengthUnit >= 3 && lengthUnit <= 7)
        lengthScale = 10000.0;

    bool negative = gsi16 ? false : info2 == 1;
    // A word is at most LIMIT characters, so the room a line can take is
    // known before its first word. Where the caller's line has that room
    // (an export's line has), the words go straight into it: no line can
    // overflow it, and a copy a line is saved. Else the line is made in a
    // buffer kept by the thread (a heap block a line was a tenth of the
    // encoding), each word written straight into it, the buffer keeping
    // room for a whole word behind the line's end, and copied if it fits.
    const std::size_t wordCount = tpl.words.size();
    const bool direct = wordCount <= capacity / WordT::LIMIT &&
                        1 + wordCount * WordT::LIMIT + WordT::ROOM <= capacity;
    thread_local std::string s_out;
    std::string& out = s_out;
    std::size_t used = 0;
    const auto wordAt = [&out, &used, direct, line]() {
        if (direct)
            return line + used;
        if (out.size() < used + WordT::ROOM)
            out.resize(used + WordT::ROOM);
        return out.data() + used;
    };
    if (*start != '\0')
        wordAt()[used++] = *start;
    // Where each word reads its entry, the pool answers them all in one
    // call (the reads change nothing the words write: the same answers).
    TPLMgrIC::EntryReadT wordReads[MAX_WORDS_READ_AT_ONCE];
    TPLMgrIC* const wordPool = readEach ? TPLMgrIC::instance() : nullptr;
    const bool readAtOnce = wordPool != nullptr && wordCount > 0 && wordCount <= MAX_WORDS_READ_AT_ONCE;
    if (readAtOnce)
    {
        wordReads[0].display = cur.display;
        wordReads[0].system = cur.system;
        wordPool->getDataWithEach(tpl.words.data(), wordCount, wordReads, reads);
    }
    for (std::size_t w = 0; w < wordCount; ++w)
    {
        const unsigned short wi = tpl.words[w];
        if (readEach)
        {
            const bool read = readAtOnce ? takeEntry(wordReads[w], cur) : readEntry(wi, cur, reads);
            if (!read && lastReadPending)
                readEntry(ENTRY_LAST_READ, cur, reads);
            lastReadPending = false;
            negative = cur.display < 0.0;
        }
        const char* text = cur.text != nullptr ? cur.text : "";
        WordT word(wordAt());
        const bool distanceLike = isDistanceLikeWord(wi, cur);
        if ((wi == 11 && !distanceLike) || wi == 41)
        {
            word.putSmall(wi);
            if (blocks)
                word.putNumber(block, 4);
            else
                word.putLiteral("....");
            word.put('+');
            word.putZeroPadded(text, gsi16 ? 16 : 8, !gsi16);
            word.put(' ');
        }
        else if ((wi >= 42 && wi <= 49) || wi == 71 || wi == 73 || ((wi == 72 || wi == 74) && !distanceLike))
        {
            word.putSmall(wi);
            word.putLiteral("....+");
            word.putZeroPadded(text, gsi16 ? 16 : 8, !gsi16);
            word.put(' ');
        }
        else if (wi == 51)
        {
            if (cur.text != nullptr && cur.text[0] == '+')
                cur.text[0] = '0';
            word.putSmall(wi);
            word.putLiteral("....+");
            word.putZeroPadded(cur.text, gsi16 ? 16 : 8);
            word.put(' ');
        }
        else if (wi == 21 || wi == 22)
        {
            double angle = cur.display;
            if (wi == 21 && ccw == 1)
            {
                // The word carries the clockwise angle in display form.
                if (UnitConversionIC* conv = UnitConversionIC::instance())
                    conv->convertSystemToMmiWith(21, GSICODEC_TWO_PI - cur.system, SPL_UNIT_ANGLE, reads, angle);
            }
            if (!usable(angle))
                continue; // no value: no word
            const double magnitude = std::fabs(angle);
            word.putSmall(wi);
            word.put('.');
            word.putSmall(info1);
            word.putSmall(info2);
            word.putSmall(au);
            word.put('+');
            if (gsi16)
            {
                // Scaled by 1e6 and cut, then a tenth of that: five decimals.
                // Half a millionth is added first so that a value held as
                // 4.99999999999 for 5 is not cut to 4.99999.
                const double micro = std::trunc(magnitude * 1000000.0 + 0.5);
                word.putDigits(std::floor(micro / 10.0), 16);
            }
            else
            {
                word.putDigits(magnitude * angleScale, 8);
            }
            word.put(' ');
        }
        else if (isDistanceWord(wi) || distanceLike)
        {
            const char sign = negative ? '-' : '+';
            std::string text16;
            double scaled = 0.0;
            if (gsi16)
            {
                // The data are in the unit the unit digit names: metres or
                // feet, with 3, 4 or 5 decimals, from the system value so that
                // every feet unit (feet-inches included) is written alike.
                if (!usable(cur.system))
                    continue;
                const bool feet = du == 1 || du == 7;
                const int places = du == 6 || du == 7 ? 4 : (du == 8 ? 5 : 3);
                const double magnitude = std::fabs(cur.system) * (feet ? GSICODEC_METRE_TO_FEET : 1.0);
                char buf[400];
                std::snprintf(buf, sizeof buf, "%.*f", places, magnitude);
                for (const char* p = buf; *p != '\0'; ++p)
                    if (*p != '.')
                        text16 += *p;
                if (text16.size() > 16)
                {
                    ++t_cutWords;
                    text16 = text16.substr(text16.size() - 16);
                }
            }
            else
            {
                const bool feet = du != 0 && du != 6;
                const double value = feet ? std::fabs(cur.system) * GSICODEC_METRE_TO_FEET : std::fabs(cur.display);
                if (!usable(value))
                    continue;
                scaled = value * gsi8LengthScale(du, lengthScale);
            }
            // A three-digit index leaves two points before the unit digit.
            word.putSmall(wi);
            if (wi >= 100)
                word.putLiteral("..");
            else
                word.putLiteral("...");
            word.putSmall(du);
            word.put(sign);
            if (gsi16)
                word.putZeroPadded(text16.c_str(), 16);
            else
                word.putDigits(scaled, 8);
            word.put(' ');
        }
        used += word.length();
    }
    const std::size_t endLength = std::strlen(END_OF_LINE);
    std::memcpy(wordAt(), END_OF_LINE, endLength);
    used += endLength;
    if (direct)
    {
        line[used] = '\0';
        return DEV_RC_OK;
    }
    if (used + 1 > capacity)
        return DEV_RC_INVALID; // the line stays at its empty start
    std::memcpy(line, out.data(), used);
    line[used] = '\0';
    return DEV_RC_OK;
}

unsigned long GsiCodecC::getCutWordCount() const
{
    return t_cutWords;
}

short GsiCodecC::GSIWordToSystem(const char* word, unsigned short& index, char* data, double& value, SPL_UNIT& unit)
{
    if (word == nullptr || data == nullptr)
        return DEV_RC_INVALID;
    unit = SPL_UNIT_TEXT;
    unsigned wi = 0;
    for (size_t i = 0; i < 3 && isDigit(word[i]); ++i)
        wi = wi * 10 + unsigned(word[i] - '0');
    index = static_cast<unsigned short>(wi);

    const size_t len = std::strlen(word);
    data[0] = '\0';
    if (len < 8)
        return DEV_RC_INVALID;
    size_t n = len - 6 < 17 ? len - 6 : 17;
    std::memcpy(data, word + 6, n);
    data[n] = '\0';

    // The raw value: a sign and the digits up to the first other character.
    double raw = 0.0;
    const char* p = data;
    const bool minus = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    for (; isDigit(*p); ++p)
        raw = raw * 10.0 + double(*p - '0');
    if (minus)
        raw = -raw;

    if (index == 11)
    {
        value = 0.0;
        return DEV_RC_OK;
    }
    // Metres are divided by the power of ten, not multiplied by its
    // inverse: the quotient of the whole digits is the double nearest to
    // the decimal the word holds ("01242485" is 1242.485, where the product
    // lands one step off it for about a fifth of all values).
    switch (word[5])
    {
    case '0':
        value = raw / 1e3;
        break;
    case '1':
        value = raw * 3.048e-4;
        break;
    case '6':
        value = raw / 1e4;
        break;
    case '7':
        value = raw * 3.048e-5;
        break;
    case '8':
        value = raw / 1e5;
        break;
    default:
        break; // angles and texts: the caller's value stays
    }
    return DEV_RC_OK;
}

std::u16string GsiCodecC::scratchFilePath()
{
    FSMgrIC* fs = FSMgrIC::instance();
    if (fs == nullptr)
        fs = FSMgrC::getInstance();
    return fs->isExpInternal() ? u"\\Internal Memory\\data.tmp" : u"\\Hard Disk\\data.tmp";
}

short GsiCodecC::printFormat(char* text)
{
    if (text == nullptr)
        return DEV_RC_INVALID;
    plat::FileC file;
    if (file.open(scratchFilePath(), plat::FileAccessT::ReadWrite, plat::FileCreateT::OpenAlways) != plat::Rc::Ok)
        return DEV_RC_FAILED;
    plat::Rc rc = file.seek(0, plat::FileSeekT::End);
    if (rc == plat::Rc::Ok)
        rc = file.write(text, std::strlen(text));
    if (rc == plat::Rc::Ok)
        rc = file.flush();
    // A text that did not reach the file is reported, not passed as written.
    plat::Rc closed = file.close();
    return rc == plat::Rc::Ok && closed == plat::Rc::Ok ? DEV_RC_OK : DEV_RC_FAILED;
}
