/*
 * Prints format lines through the conversion engine and scans incoming text against the format's
 * kind 2 lines. A scan begins with startScan; each scanText call then appends its piece to one
 * input buffer, deals with the start lines first and afterwards tries the body lines in order. The
 * walk over a line compares plain characters, converts fields and stores each value as soon as it
 * is read. Flags in m_state carry the progress between calls, and the stepping from one body line
 * to the next uses the search cursor of the format itself, so nobody else may search that format
 * during a scan.
 */
#include "app/exchange/userformat/CPSEngineQuill.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/exchange/userformat/CAdaptorQuill.h"
#include "app/exchange/userformat/CFormat.h"

namespace
{
constexpr std::uint8_t SCAN_KIND_BODY = 1;
constexpr std::uint8_t SCAN_KIND_START = 4;
constexpr std::uint8_t SCAN_KIND_SECOND_START = 6;

FormatLineKeyT scanKey(std::uint8_t type, std::int16_t code)
{
    FormatLineKeyT key;
    key.kind = 2;
    key.type = type;
    key.code = code;
    key.number = 0;
    return key;
}

bool isConversion(char c)
{
    // strchr also finds the terminator of its string, so '\0' has to be excluded separately.
    return std::strchr("Ecdefgiosxu", c) != nullptr && c != '\0';
}

// Returns -1 for a character that is no digit in this radix, such as '8' in radix 8 or 'a' in
// radix 10, which is what ends a number.
int digitValue(char c, int radix)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value >= 0 && value < radix ? value : -1;
}
} // namespace

CPSEngineQuill& CPSEngineQuill::instance()
{
    static CPSEngineQuill s_engine;
    return s_engine;
}

// Forgets the printed line here and in the value source, so no line of the previous format stays
// referenced.
short CPSEngineQuill::attach(CFormat* format)
{
    m_printed = nullptr;
    CAdaptorQuill::instance().setPrintedLine(nullptr);
    return m_printf.attach(format);
}

short CPSEngineQuill::printLine(FormatLineT* line, char* output, std::size_t size)
{
    m_printed = line;
    // Must come before Print, since the value source may be asked about this line while it is
    // printed.
    CAdaptorQuill::instance().setPrintedLine(line);
    return m_printf.Print(line, output, size, true);
}

// Sets every scan field, so it also restarts a finished or closed scan. A null format is refused
// before anything changes. Only the pointer is kept, so the format has to outlive the scan.
short CPSEngineQuill::startScan(CFormat* format, std::int16_t code)
{
    if (format == nullptr)
        return FORMAT_RC_MISSING_ARGUMENT;
    m_format = format;
    m_code = code;
    m_state = SCAN_FIRST_CALL;
    m_start = m_end = m_scan = 0;
    m_line = nullptr;
    m_template = 0;
    m_descriptor = 0;
    CAdaptorQuill::instance().setFormat(format);
    return FORMAT_RC_DONE;
}

// Adds text behind what is still pending between m_start and m_end, or refuses it whole and
// changes nothing. With m_start 1500 and m_end 1600, 100 characters are pending and up to 1947
// more fit. They are moved to the front first, because the free space behind m_end may be too
// short.
bool CPSEngineQuill::append(const char* text, std::size_t length)
{
    if (length > INPUT_SIZE - (m_end - m_start))
        return false;
    // The text scanned so far leaves the buffer's front to the new text.
    if (m_start > 0)
    {
        std::memmove(m_input, m_input + m_start, m_end - m_start);
        // Shifted along with the text, because a waiting line resumes from this position.
        m_scan -= m_start;
        m_end -= m_start;
        m_start = 0;
    }
    std::memcpy(m_input + m_end, text, length);
    m_end += length;
    m_input[m_end] = '\0';
    return true;
}

// Each candidate line starts at m_start, so a line that failed half way leaves the next one the
// same text.
void CPSEngineQuill::beginLine(FormatLineT* line)
{
    m_line = line;
    m_template = 0;
    m_scan = m_start;
    m_descriptor = 0;
}

// The order is the priority: a finished scan hides a waiting line, and a waiting line hides an
// earlier match.
short CPSEngineQuill::answer() const
{
    if ((m_state & SCAN_FINISHED) != 0)
        return SCAN_RC_FINISHED;
    if ((m_state & SCAN_WAITING) != 0)
        return SCAN_RC_WAITING;
    if ((m_state & SCAN_MATCHED) != 0)
        return SCAN_RC_MATCHED;
    return SCAN_RC_NO_MATCH;
}

// Compares the template with the input until the template ends, a character differs or the input
// runs out. Values are stored during the walk, so a line that fails later has already stored its
// earlier fields. On a match m_scan stands behind the last character used.
CPSEngineQuill::WalkT CPSEngineQuill::walk()
{
    const char* t = m_line->text;
    std::size_t tp = m_template;
    std::size_t ip = m_scan;
    std::uint16_t di = m_descriptor;
    // Where the line goes on when the text runs out: a conversion that read
    // up to the end is read again from its beginning.
    std::size_t resumeT = tp, resumeI = ip;
    std::uint16_t resumeD = di;
    bool lastAtEnd = false;
    // Saves the place to resume. If the last conversion ended exactly at the end of the text, its
    // value may be incomplete, so the place is that conversion's start. For "%d,%d" fed "12" and
    // then "3,4", the first walk stores 12 and waits at the comma; the second reads the first
    // field again as 123.
    const auto waitHere = [&](std::size_t atT, std::size_t atI, std::uint16_t atD) {
        if (lastAtEnd)
        {
            atT = resumeT;
            atI = resumeI;
            atD = resumeD;
        }
        m_template = atT;
        m_scan = atI;
        m_descriptor = atD;
        return WALK_WAITING;
    };
    for (;;)
    {
        // The end of the template is tested before the end of the input, so a line that ends in a
        // conversion matches at once: "%d" on "12" gives 12 without waiting for more digits.
        if (tp >= FormatLineT::TEXT_SIZE || t[tp] == '\0')
        {
            m_scan = ip;
            return WALK_MATCHED;
        }
        char ch = t[tp];
        bool plain = ch != '%';
        std::size_t convStart = tp;
        int width = 0;
        if (!plain)
        {
            // The conversion's flags, point and precision are read over;
            // width and size count. A character that does not fit is plain.
            enum { PERCENT, FLAG, WIDTH, DOT, PRECISION, SIZE } state = PERCENT;
            ++tp;
            for (;; ++tp)
            {
                ch = tp < FormatLineT::TEXT_SIZE ? t[tp] : '\0';
                // A template that breaks off inside a conversion counts as matched up to there.
                if (ch == '\0')
                {
                    m_scan = ip;
                    return WALK_MATCHED;
                }
                if (ch == '%' && state == PERCENT)
                {
                    plain = true;
                    break;
                }
                // Has to stand before the width test: a leading '0' is a flag, but in "%10d" the
                // state is already WIDTH and the zero becomes part of the width.
                if ((ch == ' ' || ch == '#' || ch == '+' || ch == '-' || ch == '0') && (state == PERCENT || state == FLAG))
                {
                    state = FLAG;
                    continue;
                }
                if (ch >= '0' && ch <= '9' && (state == PERCENT || state == FLAG || state == WIDTH))
                {
                    // The limit keeps the width from overflowing; it can reach 99999 at most.
                    width = width < 10000 ? width * 10 + (ch - '0') : width;
                    state = WIDTH;
                    continue;
                }
                if (ch >= '0' && ch <= '9' && (state == DOT || state == PRECISION))
                {
                    state = PRECISION;
                    continue;
                }
                if (ch == '.' && (state == PERCENT || state == FLAG || state == WIDTH))
                {
                    state = DOT;
                    continue;
                }
                // Only one size letter is taken. In "%lld" the second 'l' does not fit and becomes
                // plain, so the input must hold the characters "ld" there.
                if ((ch == 'h' || ch == 'l' || ch == 'L') && state != DOT && state != SIZE)
                {
                    state = SIZE;
                    continue;
                }
                if (isConversion(ch) && state != DOT)
                    break;
                plain = true;
                break;
            }
        }
        if (plain)
        {
            if (ip >= m_end)
                return waitHere(tp, ip, di);
            if (m_input[ip] != ch)
                return WALK_NO_MATCH;
            ++tp;
            ++ip;
            lastAtEnd = false;
            continue;
        }
        // A conversion: its field, then its value.
        if (di >= m_line->fieldCount || di >= FormatLineT::FIELD_SLOTS)
        {
            m_state |= SCAN_FINISHED;
            return WALK_STOP;
        }
        // 'i' and 'E' read no input and store nothing, they only use up a descriptor, so they need
        // not wait for text.
        if (ip >= m_end && ch != 'i' && ch != 'E')
            return waitHere(convStart, ip, di);
        FormatFieldT& field = m_line->fields[di];
        const std::size_t convInput = ip;
        const std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : static_cast<std::size_t>(-1);
        FormatValueT value;
        std::uint8_t storeKind = 0;
        bool store = true;
        if (ch == 'c' || ch == 's')
        {
            // Without a width 'c' takes one character and 's' runs to a tab, a line end or the end
            // of the text. Blanks and commas belong to the value: "%s" on "ab,5" reads all four
            // characters.
            const std::size_t most = ch == 'c' && width == 0 ? 1 : limit;
            std::size_t count = 0;
            while (ip < m_end && count < most && m_input[ip] != '\t' && m_input[ip] != '\r' && m_input[ip] != '\n')
            {
                ++ip;
                ++count;
            }
            if (count == 0)
                return WALK_NO_MATCH;
            const std::uint8_t allowed = ch == 'c' ? FORMAT_KIND_CHAR : FORMAT_KIND_TEXT;
            if (field.valueKind != 0 && field.valueKind != allowed)
            {
                m_state |= SCAN_BAD_KIND;
                return WALK_STOP;
            }
            // Shared by all text conversions, so the pointer in value holds this text only until
            // the next one is read.
            static char s_text[INPUT_SIZE + 1];
            std::memcpy(s_text, m_input + convInput, count);
            s_text[count] = '\0';
            value.kind = FORMAT_KIND_TEXT;
            value.text = s_text;
            storeKind = FORMAT_KIND_TEXT;
        }
        else if (ch == 'd' || ch == 'o' || ch == 'u' || ch == 'x')
        {
            const int radix = ch == 'o' ? 8 : ch == 'x' ? 16 : 10;
            std::size_t used = 0;
            bool negative = false;
            // Neither the sign nor a "0x" prefix counts towards the width, so "%3d" can read
            // "-123". Leading blanks are not skipped.
            if (ip < m_end && (m_input[ip] == '-' || m_input[ip] == '+'))
            {
                negative = m_input[ip] == '-';
                ++ip;
            }
            if (radix == 16 && ip + 1 < m_end && m_input[ip] == '0' && (m_input[ip + 1] == 'x' || m_input[ip + 1] == 'X'))
                ip += 2;
            std::int64_t number = 0;
            while (ip < m_end && used < limit && digitValue(m_input[ip], radix) >= 0)
            {
                // Once the number is this large, further digits are still read over but no longer
                // change it, so the 64 bit value cannot overflow.
                if (number < (INT64_MAX - 16) / 16)
                    number = number * radix + digitValue(m_input[ip], radix);
                ++ip;
                ++used;
            }
            if (used == 0)
            {
                // Only a sign or a "0x" has come so far, so the digits may follow in the next
                // text; the whole conversion is then read again.
                if (ip >= m_end)
                    return waitHere(convStart, convInput, di);
                return WALK_NO_MATCH;
            }
            if (field.valueKind > FORMAT_KIND_ZERO)
            {
                m_state |= SCAN_BAD_KIND;
                return WALK_STOP;
            }
            value.integer = negative ? -number : number;
            storeKind = field.valueKind != 0 ? field.valueKind : FORMAT_KIND_INT32;
        }
        else if (ch == 'e' || ch == 'f' || ch == 'g')
        {
            std::size_t used = 0;
            bool digits = false;
            // In contrast to the integers, the sign, point and exponent all count towards the
            // width here.
            const auto room = [&]() { return ip < m_end && used < limit; };
            if (room() && (m_input[ip] == '-' || m_input[ip] == '+'))
            {
                ++ip;
                ++used;
            }
            while (room() && std::isdigit(static_cast<unsigned char>(m_input[ip])))
            {
                digits = true;
                ++ip;
                ++used;
            }
            if (room() && m_input[ip] == '.')
            {
                ++ip;
                ++used;
                while (room() && std::isdigit(static_cast<unsigned char>(m_input[ip])))
                {
                    digits = true;
                    ++ip;
                    ++used;
                }
            }
            // Looks ahead with its own position and commits only after a digit. In "2.5em" the
            // value is 2.5 and the 'e' is left for the template.
            if (digits && room() && (m_input[ip] == 'e' || m_input[ip] == 'E'))
            {
                // The exponent counts only with a digit of its own.
                std::size_t at = ip + 1;
                std::size_t count = used + 1;
                if (at < m_end && count < limit && (m_input[at] == '-' || m_input[at] == '+'))
                {
                    ++at;
                    ++count;
                }
                if (at < m_end && count < limit && std::isdigit(static_cast<unsigned char>(m_input[at])))
                {
                    while (at < m_end && count < limit && std::isdigit(static_cast<unsigned char>(m_input[at])))
                    {
                        ++at;
                        ++count;
                    }
                    ip = at;
                    used = count;
                }
            }
            // A lone sign or point at the end of the text waits; anywhere else it is no number.
            if (!digits)
            {
                if (ip >= m_end)
                    return waitHere(convStart, convInput, di);
                return WALK_NO_MATCH;
            }
            if (field.valueKind != 0 && field.valueKind != FORMAT_KIND_DOUBLE)
            {
                m_state |= SCAN_BAD_KIND;
                return WALK_STOP;
            }
            char number[INPUT_SIZE + 1];
            std::memcpy(number, m_input + convInput, ip - convInput);
            number[ip - convInput] = '\0';
            // Blanks behind the number are used up with it, as far as the width allows. After "%f"
            // on "1.5 2" the next template character meets the '2'.
            while (room() && m_input[ip] == ' ')
            {
                ++ip;
                ++used;
            }
            value.number = std::strtod(number, nullptr);
            storeKind = FORMAT_KIND_DOUBLE;
        }
        else
        {
            store = false;
        }
        if (store)
            CAdaptorQuill::instance().putFieldValue(field, value, storeKind);
        // Remembers this conversion as the place to go back to, for waitHere.
        lastAtEnd = store && ip >= m_end;
        resumeT = convStart;
        resumeI = convInput;
        resumeD = di;
        ++di;
        ++tp;
    }
}

// Returns an answer for scanText, or -1 when both start lines are done and the body takes over. A
// format with neither start line gets there in its first call, and the text of that call goes to
// the body lines.
short CPSEngineQuill::startLines(const char* text, std::size_t length, bool& appended)
{
    const struct
    {
        std::uint8_t type;
        std::uint32_t done;
    } starts[] = {{SCAN_KIND_START, SCAN_START_DONE}, {SCAN_KIND_SECOND_START, SCAN_SECOND_START_DONE}};
    for (const auto& start : starts)
    {
        if ((m_state & start.done) != 0)
            continue;
        FormatLineT* line = nullptr;
        // The fallback of findLine applies to type 1 only, so a missing start line is reported as
        // not found and is simply skipped.
        if (m_format->findLine(scanKey(start.type, m_code), line, CFormat::NO_ITEM_FILTER) != FORMAT_RC_DONE)
        {
            m_state |= start.done;
            continue;
        }
        if (!appended)
        {
            if (!append(text, length))
                return SCAN_RC_NO_ROOM;
            appended = true;
        }
        beginLine(line);
        const WalkT walked = walk();
        if (walked == WALK_MATCHED || walked == WALK_WAITING)
        {
            m_state |= start.done;
            m_state = walked == WALK_MATCHED ? (m_state | SCAN_MATCHED) : (m_state & ~SCAN_MATCHED);
            return walked == WALK_MATCHED ? SCAN_RC_MATCHED : SCAN_RC_WAITING;
        }
        // A start line that does not match ends the scan for good; no body line is tried.
        if (walked == WALK_NO_MATCH)
            m_state |= SCAN_FINISHED | SCAN_CLOSED;
        return answer();
    }
    // The body begins on a fresh buffer.
    m_state &= ~SCAN_FIRST_CALL;
    m_start = m_end = m_scan = 0;
    appended = false;
    m_state |= SCAN_BODY;
    return -1;
}

// Tries lines until the pending text is used up, a line waits or no line is left. With body lines
// "A%d;" and "B%d;" and the text "B7;", the first fails at 'B', findNextLine supplies the second,
// and it matches and moves m_start to the end.
void CPSEngineQuill::bodyPhase()
{
    for (;;)
    {
        WalkT walked = WALK_NO_MATCH;
        if ((m_state & SCAN_WAITING) != 0)
        {
            // Cleared before the walk, which resumes at the saved place. If the line now fails,
            // the loop goes on with the line behind it, as the format's cursor still stands there.
            m_state &= ~SCAN_WAITING;
            walked = walk();
        }
        else
        {
            if (m_start >= m_end)
                return;
            FormatLineT* line = nullptr;
            const short found = (m_state & SCAN_BODY) != 0
                                    ? m_format->findLine(scanKey(SCAN_KIND_BODY, m_code), line, CFormat::NO_ITEM_FILTER)
                                    : m_format->findNextLine(line);
            m_state &= ~SCAN_BODY;
            if (found != FORMAT_RC_DONE || line == nullptr)
            {
                m_state |= SCAN_NO_LINE_LEFT;
                m_state &= ~SCAN_MATCHED;
                // Drops the rest of the text, since no line can read it.
                m_start = m_end;
                return;
            }
            beginLine(line);
            walked = walk();
        }
        switch (walked)
        {
        case WALK_MATCHED:
            // SCAN_BODY makes the next record start again with the first body line.
            m_state |= SCAN_MATCHED | SCAN_BODY;
            m_start = m_scan;
            break;
        case WALK_NO_MATCH:
            m_state &= ~SCAN_MATCHED;
            break;
        case WALK_WAITING:
            m_state |= SCAN_WAITING;
            return;
        case WALK_STOP:
            return;
        }
    }
}

// The order of the checks matters: a scan never started or already finished answers 0, a closed
// one repeats its last answer, and only then is the text looked at.
short CPSEngineQuill::scanText(const char* text)
{
    if (m_state == 0 || m_format == nullptr)
        return SCAN_RC_FINISHED;
    if ((m_state & SCAN_FINISHED) != 0)
    {
        m_state |= SCAN_CLOSED;
        return SCAN_RC_FINISHED;
    }
    if ((m_state & SCAN_CLOSED) != 0)
        return answer();
    if (text == nullptr || text[0] == '\0')
    {
        // An empty or null text closes the scan, but not while a line still waits for more.
        if ((m_state & SCAN_WAITING) == 0)
            m_state |= SCAN_CLOSED;
        return answer();
    }
    const std::size_t length = std::strlen(text);
    bool appended = false;
    if ((m_state & SCAN_FIRST_CALL) != 0)
    {
        const short started = startLines(text, length, appended);
        if (started >= 0)
            return started;
    }
    // Must come before bodyPhase, which works only on the buffer. When the text does not fit, the
    // state and the pending text stay as they are.
    if (!appended && !append(text, length))
        return SCAN_RC_NO_ROOM;
    // A waiting line has to be continued, so the search restarts at the first body line only when
    // none waits.
    if ((m_state & SCAN_WAITING) == 0)
    {
        m_state |= SCAN_BODY;
        m_state &= ~SCAN_NO_LINE_LEFT;
    }
    bodyPhase();
    return answer();
}
