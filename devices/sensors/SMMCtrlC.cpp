#include "devices/sensors/SMMCtrlC.h"

#include <cstring>

#include "devices/remote/SplitFields.h"

short SMMCtrlC::splitLine(const char* line, char* prefix, char* work, size_t workSize, FieldListC& fields)
{
    fields.clear();
    if (prefix != nullptr)
        prefix[0] = '\0';
    if (line == nullptr || std::strlen(line) < 4 || line[3] != ':')
        return SPLIT_NO_COLON;
    const size_t length = std::strlen(line);
    if (length < 6 || line[length - 2] != '\r' || line[length - 1] != '\n')
        return SPLIT_NO_LINE_END;
    const size_t body = length - 6;
    if (work == nullptr || body + 1 > workSize)
        return SPLIT_NO_LINE_END;
    if (prefix != nullptr)
    {
        std::memcpy(prefix, line, 4);
        prefix[4] = '\0';
    }
    std::memcpy(work, line + 4, body);
    work[body] = '\0';
    return splitFields(work, ',', fields);
}
