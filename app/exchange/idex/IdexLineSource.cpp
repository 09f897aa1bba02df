#include "app/exchange/idex/IdexLineSource.h"

#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexTypes.h"
#include "app/framework/DevFacade.h"
#include "app/services/SerialRecords.h"

namespace
{
struct IdexLineSourceT
{
    std::FILE* file = nullptr;
    bool isFile = false;
    bool serial = false;
    // The line that started a serial receive, handed out first.
    char firstLine[17] = {};
    bool firstPending = false;
    // No reply before the first line after the code table's reset.
    bool firstRead = false;
    // One character more than a line may hold: a line of exactly the limit
    // followed by CR still fits before its CR is dropped.
    char buffer[IDEX_LINE_SIZE + 1] = {};
};

IdexLineSourceT s_idexLineSource;
}

void idexResetLineSource(std::FILE* file, bool isFile)
{
    s_idexLineSource.file = file;
    s_idexLineSource.isFile = isFile;
    s_idexLineSource.serial = false;
    s_idexLineSource.firstPending = false;
    s_idexLineSource.buffer[0] = '\0';
}

void idexResetSerialSource(const char* firstLine)
{
    idexResetLineSource(nullptr, false);
    s_idexLineSource.serial = true;
    const char* first = firstLine != nullptr ? firstLine : "";
    const std::size_t n = strnlen(first, sizeof s_idexLineSource.firstLine - 1);
    std::memcpy(s_idexLineSource.firstLine, first, n);
    s_idexLineSource.firstLine[n] = '\0';
    s_idexLineSource.firstPending = true;
}

void idexSetFirstRead()
{
    s_idexLineSource.firstRead = true;
}

namespace
{
// The first line as it came, without its line end.
void idexCopyLine(const char* text)
{
    char* b = s_idexLineSource.buffer;
    std::size_t n = strnlen(text, IDEX_LINE_LENGTH);
    std::memcpy(b, text, n);
    while (n > 0 && (b[n - 1] == '\r' || b[n - 1] == '\n'))
        --n;
    b[n] = '\0';
}

short idexReadSerialLine(char*& line)
{
    IdexLineSourceT& s = s_idexLineSource;
    if (!s.firstRead)
        sendReplyCode(SERIAL_REPLY_OK);
    s.firstRead = false;
    if (s.firstPending)
    {
        s.firstPending = false;
        idexCopyLine(s.firstLine);
        line = s.buffer;
        return IDEX_RC_OK;
    }
    char received[IDEX_LINE_SIZE] = {};
    if (waitForSerialLine(IDEX_SERIAL_WAIT_MS) != 0 ||
        devReceiveRS232Message(received, static_cast<unsigned short>(sizeof received - 1)) != 0)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return IDEX_RC_END_OF_INPUT;
    }
    if (received[0] == 'c' || received[0] == '\x1a')
        return IDEX_RC_END_OF_INPUT;
    idexCopyLine(received);
    line = s.buffer;
    return IDEX_RC_OK;
}
}

short idexReadLine(char*& line)
{
    line = nullptr;
    if (s_idexLineSource.serial)
        return idexReadSerialLine(line);
    if (!s_idexLineSource.isFile || s_idexLineSource.file == nullptr)
        return IDEX_RC_END_OF_INPUT;
    std::FILE* f = s_idexLineSource.file;
    char* b = s_idexLineSource.buffer;
    const std::size_t room = sizeof(s_idexLineSource.buffer) - 1;
    std::size_t n = 0;
    bool overflow = false;
    bool any = false;
    int c;
    // Lines are taken whole whatever their end: no arithmetic on positions.
    while ((c = getc_unlocked(f)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        if (n < room)
            b[n++] = static_cast<char>(c);
        else
            overflow = true;
    }
    if (!any)
        return IDEX_RC_END_OF_INPUT;
    if (!overflow && n > 0 && b[n - 1] == '\r')
        --n;
    if (overflow || n > IDEX_LINE_LENGTH)
        return IDEX_RC_LINE_TOO_LONG;
    b[n] = '\0';
    line = b;
    return IDEX_RC_OK;
}
