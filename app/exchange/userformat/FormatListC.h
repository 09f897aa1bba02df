#pragma once
#include <cstddef>
#include <cstdint>

#include "app/exchange/userformat/FormatEntryT.h"

class CFormat;

// The output formats an export can use and the reader of user-defined
// format files (FRT). This part: the reader, which turns a format text line
// by line into the global CFormat and keeps the text it read for storing a
// format received on the serial line. The reader's state lives in the
// instance; the text buffer and the entry of the format parsed last exist
// once per process. Application thread only.
class FormatListC
{
public:
    // A format file of more characters is not read.
    static constexpr std::size_t MAX_FILE_SIZE = 98304;
    static constexpr std::size_t MAX_LINE_LENGTH = 2047;
    static constexpr std::size_t TEXT_BUFFER_SIZE = 97754;
    static constexpr char END_OF_TEXT = 0x1A;

    // readFormatLine's answers.
    static constexpr short LINE_ACCEPTED = 0;
    static constexpr short LINE_BAD_HEADER = 4;
    static constexpr short LINE_FULL = 9;
    static constexpr short LINE_SYNTAX = 2;

    // Step results beyond the engine's codes.
    static constexpr short STEP_BAD_HEADER = 4;
    static constexpr short STEP_NOT_READY = 6;
    static constexpr short STEP_BEFORE_INSTRUMENT = 20;

    FormatListC();

    // Splits a text ended by 0x1A into lines (a line feed, or a carriage
    // return and a line feed, ends one) and reads them from line 0; true when
    // every line was accepted, there was at least one and the text stayed
    // within 98,304 bytes. Ends the buffered text either way.
    bool parseFormatText(const char* text);
    // 0 accepted, 4 bad header, 9 text buffer or format full, 2 syntax error.
    short readFormatLine(const char* line, int lineNumber);
    void endFormatText();

    // Steps of readFormatLine, each given one line: 1 accepted, or the
    // step's failure (2, 4, 6, 13, 19, 20, 25).
    short checkHeader(const char* line);
    short readInstrumentLine(const char* line);
    short parseFormatLine(const char* line);

    std::uint8_t getVersion() const { return m_version; }
    std::uint8_t getFieldWidth() const { return m_fieldWidth; }

    // The buffered text of the format parsed last: each line followed by two
    // zero bytes, 0x1A after the last; its length up to the 0x1A.
    static const char* getTextBuffer();
    static std::size_t getTextLength();
    // The entry of the format parsed last.
    static FormatEntryT& currentEntry();

    // Two characters of a line code to a number (0 to 1,035); -1 when they
    // are not a code.
    static std::int32_t decodeLineCode(char first, char second);
    // 3 when the instrument line is the beginning of the instrument's own
    // type text (system text 13), with or without "@i:"; else 4.
    static std::uint8_t getInstrumentWidth(const char* line);
    // The character a byte of a quoted text stands for.
    static char decodeTextChar(char c);

private:
    bool appendTextLine(const char* line, std::size_t length);
    short parseVersion1Line(const char* line);
    short parseVersion2Line(const char* line);
    short parseVersion1Format(const char* line);
    short parseVersion2Record(const char* line);
    short parseVersion2Quoted(const char* line, std::uint8_t type, std::int32_t code, std::uint32_t item);
    // Once per file: false when the directive was seen before.
    bool firstUse(const char* directive);

    CFormat* m_format;
    std::uint8_t m_version = 1;
    std::uint8_t m_fieldWidth = 3;
    bool m_headerRead = false;
    bool m_instrumentRead = false;
    int m_lineOffset = 0;
    // Directives seen in this file, by their two first characters.
    std::uint32_t m_seen[64] = {};
    std::size_t m_seenCount = 0;
};
