/*
 * Reads a configuration-set file one value line per call. open() checks the header and leaves
 * m_position on the first value line; nextLine() then seeks there, reads one chunk, handles one
 * line that is not blank and moves m_position past it. The offset is kept apart from the stream
 * because a chunk usually reads beyond the line. Checking and applying share that offset, so a
 * file that was checked to its end must be opened again before its lines can be applied.
 */
#include "app/data/transfer/ConfigSetInputC.h"

#include <cstring>
#include <utility>
#include <vector>

#include "app/exchange/configset/ConfigSetFile.h"
#include "app/framework/DevFacade.h"
#include "platform/FileSystem.h"

ConfigSetInputC::~ConfigSetInputC()
{
    close();
}

void ConfigSetInputC::close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

std::int32_t ConfigSetInputC::open(const std::u16string& path)
{
    close();
    // The counters start anew even when the opening fails, so they never show values of a former
    // file.
    m_position = 0;
    m_size = 0;
    m_applied = 0;
    m_file = plat::openReadStream(path);
    if (m_file == nullptr)
        return UNREADABLE;
    if (std::fseek(m_file, 0, SEEK_END) != 0 || (m_size = std::ftell(m_file)) < 0 ||
        std::fseek(m_file, 0, SEEK_SET) != 0)
        return UNREADABLE;
    char head[CHUNK + 1] = {};
    const std::size_t got = std::fread(head, 1, CHUNK, m_file);
    if (std::ferror(m_file))
        return UNREADABLE;
    head[got] = '\0';
    // A NUL byte ends the text the search sees: what follows is not a header.
    const char* separator = std::strstr(head, "//");
    const char* lineEnd = separator != nullptr ? std::strchr(separator, '\n') : nullptr;
    if (lineEnd == nullptr)
        return NO_HEADER;
    const std::string header(head, static_cast<std::size_t>(separator - head));
    std::uint16_t lines = 0;
    if (checkConfigSetHeader(header.c_str(), lines) != 0)
        return NO_HEADER;
    // With the text "AB//x" and a line feed, the separator is at 2 and the line feed at 5, so the
    // first value line starts at 6.
    m_position = static_cast<long>(lineEnd - head) + 1;
    return SOUND;
}

std::int32_t ConfigSetInputC::applyNextLine(bool& atEnd)
{
    return nextLine(atEnd, true);
}

std::int32_t ConfigSetInputC::checkNextLine(bool& atEnd)
{
    return nextLine(atEnd, false);
}

std::int32_t ConfigSetInputC::nextLine(bool& atEnd, bool apply)
{
    atEnd = false;
    if (m_file == nullptr)
        return UNREADABLE;
    for (;;)
    {
        if (std::fseek(m_file, m_position, SEEK_SET) != 0)
            return UNREADABLE;
        char chunk[CHUNK + 1] = {};
        const std::size_t got = std::fread(chunk, 1, CHUNK, m_file);
        if (std::ferror(m_file))
            return UNREADABLE;
        if (got == 0)
        {
            atEnd = true;
            return SOUND;
        }
        const char* feed = static_cast<const char*>(std::memchr(chunk, '\n', got));
        // A line that does not end within the chunk and is not the last is
        // longer than any line of a set.
        if (feed == nullptr && got == CHUNK)
            return NOT_APPLIED;
        std::size_t length = feed != nullptr ? static_cast<std::size_t>(feed - chunk) : got;
        // The next offset counts the raw bytes and must be taken before trimming. A line "A=1"
        // with CR and LF at offset 100 has length 4 here and gives 105; trimming then shortens the
        // text to 3.
        const long next = m_position + static_cast<long>(length) + (feed != nullptr ? 1 : 0);
        while (length > 0 && (chunk[length - 1] == '\r' || chunk[length - 1] == 26))
            --length;
        chunk[length] = '\0';
        // Moved on before the line is judged: after a refused line the next call reads the one
        // behind it. An overlong line returned earlier and is met again.
        m_position = next;
        if (length == 0)
            continue;
        // A NUL inside the line would hide the rest of it from the functions that take it as a C
        // string.
        if (std::memchr(chunk, '\0', length) != nullptr)
            return NOT_APPLIED;
        std::vector<unsigned short> ids;
        if (!configSetLineIds(chunk, ids))
            return NOT_APPLIED;
        if (!apply)
            return SOUND;
        // What the line's statuses hold now, to be put back when one of
        // them refuses its value.
        std::vector<std::pair<unsigned short, short>> before;
        for (unsigned short id : ids)
        {
            short value = 0;
            devGetStatus(id, value);
            before.emplace_back(id, value);
        }
        if (parseConfigSetLine(chunk) != 0)
        {
            // All values were read before the line wrote anything, so even an id listed twice gets
            // its former value back.
            for (auto it = before.rbegin(); it != before.rend(); ++it)
                devSetStatus(it->first, it->second);
            return NOT_APPLIED;
        }
        ++m_applied;
        return SOUND;
    }
}
