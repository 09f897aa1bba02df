#include "app/exchange/landxml/XMLExportSerialC.h"

#include <cstring>

#include "app/framework/DevFacade.h"

XMLExportSerialC::XMLExportSerialC(const char16_t* jobName, bool coordinateExport)
    : XMLExportC(jobName, coordinateExport)
{
}

short XMLExportSerialC::outputStep(char* buffer, std::size_t size, std::int16_t& crLfCount)
{
    crLfCount = 0;
    const short result = buildOutputStep(buffer, size);
    if (result == STEP_LOAD_FAILED)
        return result;
    std::size_t length = std::strlen(buffer);
    if (length == 0)
        return result;
    for (std::size_t i = 0; i + 1 < length; ++i)
        if (buffer[i] == '\r' && buffer[i + 1] == '\n')
            ++crLfCount;
    if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n')
        length -= 2;
    else if (buffer[length - 1] == '\n')
        length -= 1;
    buffer[length] = '\0';
    // A step that did not reach the line would leave a hole in the
    // document: the caller ends the export with an error.
    if (devSendRS232Message(buffer) != 0)
        return STEP_LOAD_FAILED;
    return result;
}
