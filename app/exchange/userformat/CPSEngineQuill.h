#pragma once
#include <cstddef>
#include <cstdint>

#include "app/exchange/userformat/CPSEngine.h"
#include "app/exchange/userformat/CPrintfImpl.h"

// The one print and scan engine of the user formats. Printing hands a line
// to the conversion engine (and to the value source for the unit code of id
// 341). Scanning matches text, fed in pieces, against the format's kind-2
// lines of a code and stores the values it reads into the temporary pool:
// a start line (type 4) and a second start line (type 6) once, then the
// body lines (type 1) for every record. A line that waits for more text is
// always continued before any body line is tried anew, and a conversion
// that reached the end of the text is read again, from its beginning, when
// more text comes. Application thread only.
class CPSEngineQuill : public CPSEngine
{
public:
    // Scan states.
    static constexpr std::uint32_t SCAN_WAITING = 0x01;
    static constexpr std::uint32_t SCAN_START_DONE = 0x02;
    static constexpr std::uint32_t SCAN_SECOND_START_DONE = 0x04;
    static constexpr std::uint32_t SCAN_MATCHED = 0x08;
    static constexpr std::uint32_t SCAN_FIRST_CALL = 0x10;
    static constexpr std::uint32_t SCAN_BODY = 0x20;
    static constexpr std::uint32_t SCAN_BAD_KIND = 0x40;
    static constexpr std::uint32_t SCAN_NO_LINE_LEFT = 0x80;
    static constexpr std::uint32_t SCAN_FINISHED = 0x100;
    static constexpr std::uint32_t SCAN_CLOSED = 0x200;

    // scanText's answers.
    static constexpr short SCAN_RC_FINISHED = 0;
    static constexpr short SCAN_RC_MATCHED = 1;
    static constexpr short SCAN_RC_NO_ROOM = 2;
    static constexpr short SCAN_RC_WAITING = 24;
    static constexpr short SCAN_RC_NO_MATCH = 27;

    static constexpr std::size_t INPUT_SIZE = 2047;

    static CPSEngineQuill& instance();
    CPSEngineQuill() = default;

    short attach(CFormat* format) override;
    // Prints with optional values asked for; the conversion engine's result.
    short printLine(FormatLineT* line, char* output, std::size_t size) override;
    short startScan(CFormat* format, std::int16_t code) override;
    // 0 finished, 1 the last line matched, 2 the text does not fit, 24 a
    // line waits for more text, 27 no line matched.
    short scanText(const char* text) override;
    bool isScanClosed() override { return (m_state & SCAN_CLOSED) != 0; }

    std::uint32_t getScanState() const { return m_state; }

private:
    enum WalkT
    {
        WALK_MATCHED,
        WALK_NO_MATCH,
        WALK_WAITING,
        WALK_STOP, // the context finished, or a value kind did not suit
    };

    bool append(const char* text, std::size_t length);
    // Walks the current line from the resume point.
    WalkT walk();
    void beginLine(FormatLineT* line);
    short answer() const;
    short startLines(const char* text, std::size_t length, bool& appended);
    void bodyPhase();

    CPrintfImpl m_printf;
    const FormatLineT* m_printed = nullptr;

    std::uint32_t m_state = 0;
    char m_input[INPUT_SIZE + 1] = {};
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    std::size_t m_scan = 0;
    CFormat* m_format = nullptr;
    FormatLineT* m_line = nullptr;
    std::int16_t m_code = 0;
    // Where the current line goes on: its template position, input position
    // and next descriptor.
    std::size_t m_template = 0;
    std::uint16_t m_descriptor = 0;
};
