#pragma once
#include <cstdint>

// Id of a text in the texts package of the loaded language file.
using TEXT_ID = std::int16_t;

// The text value of the application library: at most 56 characters of 16 bits
// with their length, held in place and copied whole, never on the heap. Unit
// 56 and every unit from the length on are zero, so the text is always
// terminated. 8-bit texts are widened byte by byte, without a code page.
class FixStringT
{
public:
    static constexpr std::uint32_t MAX_LENGTH = 56;

    FixStringT();
    explicit FixStringT(char c);
    explicit FixStringT(char16_t c);

    void clear();
    std::uint32_t length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    bool isValid() const;
    const char16_t* data() const { return m_text; }
    bool equals(const FixStringT& other) const;
    bool differs(const FixStringT& other) const { return !equals(other); }

    // Copies other when it is valid, otherwise empties this string.
    void assign(const FixStringT& other);
    // Null or longer than 56 characters empties this string.
    void assignNarrow(const char* text);
    void assignWide(const char16_t* text);
    // Keeps count characters from index on; unchanged when they do not exist.
    void substring(std::uint32_t index, std::uint32_t count);
    // Appending keeps the first 56 characters of the joined text.
    void append(const FixStringT& other);
    void appendNarrow(const char* text);
    void appendChar(char c);
    static FixStringT concat(const FixStringT& left, const FixStringT& right);

    // printf into a shared 120-byte buffer. -1 and no change for a null or
    // overlong (over 56 bytes) format; otherwise the number of characters the
    // format produced, the string left empty when that is more than 56.
    int format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // The same with a 16-bit format. Conversions follow printf, except for
    // the texts and characters, which are 16-bit as the format is:
    // %s and %ls take a const char16_t*, %hs and %S a const char*; %c and %lc
    // take a char16_t, %hc and %C an 8-bit char. %n is refused (-1, empty).
    int formatWide(const char16_t* fmt, ...);

    // Writes the text and its terminator (length + 1 bytes); false for a null
    // or short buffer or a character that does not fit in 8 bits.
    bool toNarrow(char* buffer, std::uint32_t bufferSize) const;
    // The leading decimal number of the text; 0 when there is none or a
    // character does not fit in 8 bits.
    double toDouble() const;
    std::int32_t toInt() const;
    std::int32_t toLong() const;

    // A missing text gives the empty string; a text longer than 56 characters
    // is cut to its first 56.
    void loadText(TEXT_ID id);
    // False and no change when the text is missing or longer than 56.
    bool loadTextChecked(TEXT_ID id);

private:
    // Shared by all strings; application thread only.
    static char s_narrowScratch[120];
    static char16_t s_wideScratch[120];

    bool narrowInto(char* buffer) const;
    void setUnits(const char16_t* units, std::uint32_t count);

    char16_t m_text[MAX_LENGTH + 1];
    std::uint32_t m_length;
};

// Units before the first zero unit (0 for null).
std::uint32_t wideTextLength(const char16_t* text);
// Display columns: a unit above 126 takes two, every other one.
std::uint16_t textDisplayWidth(const char16_t* text);
void narrowToWide(char16_t* dest, const char* src);
// At most capacity - 1 characters and the terminator; answers the terminator
// written, or null when nothing could be written.
char16_t* narrowToWideN(char16_t* dest, std::uint32_t capacity, const char* src);
// A unit of 256 or more is written as a blank and makes the answer false.
bool wideToNarrow(char* dest, const char16_t* src);
bool wideToNarrowN(char* dest, std::uint32_t capacity, const char16_t* src);
