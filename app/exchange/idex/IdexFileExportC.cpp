/*
 * Runs an IDEX export into a file: the constructor points the shared output object at the file and
 * makes the writer, and outputStep is then called until it returns something other than STEP_MORE.
 * The last step also writes the end-of-file character, so the export counts as done only when that
 * write succeeds too.
 */
#include "app/exchange/idex/IdexFileExportC.h"

#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexWriterC.h"
#include "app/framework/DevFacade.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

IdexFileExportC::IdexFileExportC(const char16_t* fileName, const char16_t* jobName, std::int32_t kind)
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    if (output != nullptr)
    {
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(fileName);
    }
    char name[18] = {};
    std::size_t length = 0;
    // Stops at 18, so an overlong name is not read to its end; 17 characters still pass the length
    // check.
    while (jobName != nullptr && jobName[length] != u'\0' && length < sizeof name)
        ++length;
    // A name too long for a job names none: refused like one that does not
    // convert.
    if (jobName != nullptr && (length >= sizeof name || !devWCharToAscii(jobName, name, sizeof name - 1)))
        name[0] = '\0';
    m_writer = std::make_unique<IdexWriterC>(name, kind);
}

IdexFileExportC::~IdexFileExportC()
{
    m_writer.reset();
    GsiPrintfOutputHelperC::CleanUp();
}

short IdexFileExportC::outputStep()
{
    // A finished or failed export keeps its result, and the writer is not stepped again.
    if (m_result != IdexWriterC::STEP_MORE)
        return m_result;
    const short result = m_writer->step();
    if (result != IdexWriterC::STEP_DONE)
    {
        m_result = result == IdexWriterC::STEP_MORE ? IdexWriterC::STEP_MORE : IdexWriterC::STEP_FAILED;
        return m_result;
    }
    char* line = outputLineBuffer();
    line[0] = GsiPrintfOutputHelperC::END_OF_FILE;
    line[1] = '\0';
    m_result = writeOutputLineWithStatus() == OUTPUT_STATUS_OK ? IdexWriterC::STEP_DONE : IdexWriterC::STEP_FAILED;
    return m_result;
}

std::int32_t IdexFileExportC::getWrittenCount() const
{
    return m_writer->getWrittenCount();
}

std::int16_t IdexFileExportC::getCodeCount() const
{
    return m_writer->getCodeCount();
}
