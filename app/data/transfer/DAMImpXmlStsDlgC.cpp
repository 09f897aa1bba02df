#include "app/data/transfer/DAMImpXmlStsDlgC.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/landxml/XMLImportSerial.h"

namespace
{
constexpr short LINE_BROKEN = 3;
constexpr int UNIT_END = -1;
constexpr int UNIT_FAILED = -2;
constexpr int UNIT_ODD = -3;
constexpr std::uint8_t ENCODING_UTF16_LE = 1;
constexpr std::uint8_t ENCODING_UTF16_BE = 2;

constexpr TEXT_ID CUT_LINES[] = {23811, 23812};
constexpr TEXT_ID NO_XML_LINES[] = {23813, 23814};
constexpr TEXT_ID UTF16_LINES[] = {23815, 23816};
constexpr TEXT_ID NO_ID_LINES[] = {23792, 23793};
constexpr TEXT_ID UTF16_NO_MARK_LINES[] = {23819, 23830};

// UTF-16 without its byte-order mark: the first two characters ASCII, each
// with a NUL byte beside it ("<\0?\0" of a declaration, or a line end or
// blank before the first tag). UTF-8 text holds no NUL byte, so this is
// never a UTF-8 document.
bool isUnmarkedUtf16(const unsigned char (&head)[4], std::size_t length)
{
    if (length < 4)
        return false;
    const auto ascii = [](unsigned char c) { return c != 0 && c < 0x80; };
    return (ascii(head[0]) && head[1] == 0 && ascii(head[2]) && head[3] == 0) ||
           (head[0] == 0 && ascii(head[1]) && head[2] == 0 && ascii(head[3]));
}
} // namespace

DAMImpXmlStsDlgC::DAMImpXmlStsDlgC(const char* jobName, bool append) : DAMImpBaseStsDlgC(jobName, append)
{
    m_text1.assignWide(m_fileName.c_str());
    m_text2.assignNarrow(m_targetName);
}

DAMImpXmlStsDlgC::~DAMImpXmlStsDlgC()
{
    m_reader.reset();
}

void DAMImpXmlStsDlgC::setFault(FaultT fault)
{
    if (m_fault != FAULT_NONE)
        return;
    m_fault = fault;
    m_faultLine = m_line;
}

bool DAMImpXmlStsDlgC::importPart(const char* part, std::int32_t& mode, std::int32_t& count)
{
    for (;;)
    {
        char conflictId[17] = {};
        const std::int32_t result = m_reader->importPart(part, count, mode, conflictId);
        switch (result)
        {
        case XMLImportSerial::RESULT_CONFLICT:
            mode = askPointIdConflict(conflictId);
            redraw();
            // The same chunk again resumes at the point asked about.
            continue;
        case XMLImportSerial::RESULT_STORE_FAILED:
            setState(STATE_STORAGE_FULL);
            return false;
        case XMLImportSerial::RESULT_NOT_TAKEN:
        case XMLImportSerial::RESULT_NO_TAG:
            // A point waiting after 2 found no free id; otherwise the text
            // is none the reader takes as XML.
            setFault(result == XMLImportSerial::RESULT_NOT_TAKEN && m_reader->hasPendingPoint() ? FAULT_NO_ID
                                                                                                : FAULT_NO_XML);
            setState(STATE_NOTHING);
            return false;
        default:
            return true;
        }
    }
}

int DAMImpXmlStsDlgC::readUnit()
{
    if (m_pushedUnit >= 0)
    {
        const int unit = m_pushedUnit;
        m_pushedUnit = -1;
        return unit;
    }
    const int first = std::fgetc(source());
    if (first == EOF)
        return std::ferror(source()) ? UNIT_FAILED : UNIT_END;
    const int second = std::fgetc(source());
    if (second == EOF)
        return std::ferror(source()) ? UNIT_FAILED : UNIT_ODD;
    return m_encoding == ENCODING_UTF16_LE ? first | (second << 8) : (first << 8) | second;
}

short DAMImpXmlStsDlgC::readUtf16Line(char* buffer, std::size_t capacity, bool& ended)
{
    ended = false;
    std::size_t length = 0;
    bool any = false;
    // Room for a character of four bytes and the terminator.
    while (length + 5 <= capacity)
    {
        const int unit = readUnit();
        if (unit == UNIT_END)
        {
            ended = any;
            break;
        }
        if (unit == UNIT_FAILED)
            return LINE_FAILED;
        any = true;
        if (unit == UNIT_ODD)
            return LINE_BROKEN;
        if (unit == '\n')
        {
            ended = true;
            break;
        }
        if (unit == '\r')
        {
            // CR LF, and a CR alone, as readLine takes them.
            const int next = readUnit();
            if (next == UNIT_FAILED)
                return LINE_FAILED;
            if (next == UNIT_ODD)
                return LINE_BROKEN;
            if (next >= 0 && next != '\n')
                m_pushedUnit = next;
            ended = true;
            break;
        }
        std::uint32_t code = static_cast<std::uint32_t>(unit);
        if (unit >= 0xD800 && unit < 0xDC00)
        {
            const int low = readUnit();
            if (low == UNIT_FAILED)
                return LINE_FAILED;
            if (low < 0xDC00 || low >= 0xE000)
                return LINE_BROKEN;
            code = 0x10000u + ((code - 0xD800u) << 10) + static_cast<std::uint32_t>(low - 0xDC00);
        }
        else if ((unit >= 0xDC00 && unit < 0xE000) || unit == 0)
            return LINE_BROKEN;
        if (code < 0x80)
            buffer[length++] = static_cast<char>(code);
        else if (code < 0x800)
        {
            buffer[length++] = static_cast<char>(0xC0 | (code >> 6));
            buffer[length++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            buffer[length++] = static_cast<char>(0xE0 | (code >> 12));
            buffer[length++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            buffer[length++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            buffer[length++] = static_cast<char>(0xF0 | (code >> 18));
            buffer[length++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            buffer[length++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            buffer[length++] = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    buffer[length] = '\0';
    return any ? LINE_READ : LINE_END;
}

void DAMImpXmlStsDlgC::runImport()
{
    if (getState() != STATE_SOUND)
        return;
    m_reader = std::make_unique<XMLImportSerial>(m_targetName);
    // A UTF-16 byte-order mark: the document is read as the UTF-8 it holds.
    unsigned char head[4] = {};
    const std::size_t headLength = std::fread(head, 1, sizeof head, source());
    if (headLength >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        m_encoding = ENCODING_UTF16_LE;
    else if (headLength >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        m_encoding = ENCODING_UTF16_BE;
    else if (isUnmarkedUtf16(head, headLength))
    {
        // Without the mark XML does not allow UTF-16 (which byte order is
        // only guessed): named, not read as bytes into a misleading cut.
        setFault(FAULT_UTF16_NO_MARK);
        setState(STATE_NOTHING);
        return;
    }
    if (m_encoding != 0)
        std::fseek(source(), 2, SEEK_SET);
    else
        std::fseek(source(), 0, SEEK_SET);
    std::int32_t mode = initialConflictMode();
    std::int32_t count = 0;
    std::int32_t committed = 0;
    bool endOfFile = false;
    bool lineStart = true;
    char line[LINE_CAPACITY + 1];
    redraw();
    while (!endOfFile && getState() == STATE_SOUND)
    {
        int lines = 0;
        for (; lines < LINES_PER_BATCH && !endOfFile && getState() == STATE_SOUND; ++lines)
        {
            bool ended = false;
            const short read = m_encoding != 0 ? readUtf16Line(line, LINE_CAPACITY, ended)
                                               : readLine(source(), line, LINE_CAPACITY, ended);
            if (read == LINE_END)
                endOfFile = true;
            else if (read == LINE_BROKEN)
            {
                if (lineStart)
                    ++m_line;
                setFault(FAULT_UTF16);
                setState(STATE_NOTHING);
            }
            else if (read != LINE_READ)
                setState(STATE_UNREADABLE);
            else
            {
                if (lineStart)
                    ++m_line;
                lineStart = ended;
                // A line longer than the buffer goes on in the next piece:
                // only a line's real end is one for the reader, so a tag or
                // number cut at the buffer's end reads whole.
                if (ended)
                    std::strcat(line, "\n");
                importPart(line, mode, count);
            }
        }
        noteStored(count > 0 ? static_cast<std::uint32_t>(count) : 0);
        // Committed by the points stored, as the GSI import is: a commit
        // after every batch of lines (about a point a line) synced the job
        // file ten times as often and made the import several times slower.
        const bool commit = count > committed && commitDue(static_cast<std::uint32_t>(count - committed));
        if (commit)
            committed = count;
        endBatch(commit);
    }
    if (endOfFile && getState() == STATE_SOUND)
    {
        // A document cut before its end stores nothing of it.
        if (m_reader->endOfInput() != 0)
        {
            setFault(FAULT_CUT);
            setState(STATE_NOTHING);
            return;
        }
        setCount(count > 0 ? static_cast<std::uint32_t>(count) : 0);
        setRefused(static_cast<std::uint32_t>(m_reader->refusedCount()),
                   static_cast<std::uint32_t>(m_reader->firstRefusedLine()));
        setDone();
    }
}

std::int32_t DAMImpXmlStsDlgC::showFailureBox(std::int32_t state)
{
    if (!hasDocumentFault(state))
        return DAMImpBaseStsDlgC::showFailureBox(state);
    const TEXT_ID* cause = NO_XML_LINES;
    switch (m_fault)
    {
    case FAULT_CUT:
        cause = CUT_LINES;
        break;
    case FAULT_UTF16:
        cause = UTF16_LINES;
        break;
    case FAULT_NO_ID:
        cause = NO_ID_LINES;
        break;
    case FAULT_UTF16_NO_MARK:
        cause = UTF16_NO_MARK_LINES;
        break;
    default:
        break;
    }
    FileFaultBoxC box(TEXT_FILE_NOT_IMPORTED, getSourcePath(), cause[0], cause[1], m_faultLine, keptNothing());
    return box.run();
}

bool DAMImpXmlStsDlgC::hasFaultCause(std::int32_t state) const
{
    return hasDocumentFault(state) || DAMImpBaseStsDlgC::hasFaultCause(state);
}

bool DAMImpXmlStsDlgC::hasDocumentFault(std::int32_t state) const
{
    return state == STATE_NOTHING && m_fault != FAULT_NONE;
}
