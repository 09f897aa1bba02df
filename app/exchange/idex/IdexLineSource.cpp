#include "app/exchange/idex/IdexLineSource.h"

#include "app/exchange/idex/IdexTypes.h"

namespace
{
struct IdexLineSourceT
{
    std::FILE* file = nullptr;
    bool isFile = false;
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
    s_idexLineSource.buffer[0] = '\0';
}

short idexReadLine(char*& line)
{
    line = nullptr;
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
