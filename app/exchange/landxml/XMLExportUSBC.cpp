/*
 * Builds each document step in the output channel's line buffer, writes it as one channel line,
 * and turns the channel's output status into the step result.
 */
#include "app/exchange/landxml/XMLExportUSBC.h"

#include <cstring>

#include "app/exchange/export/OutputChannel.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

XMLExportUSBC::XMLExportUSBC(const char16_t* fileName, const char16_t* jobName, bool coordinateExport)
    : XMLExportC(jobName, coordinateExport)
{
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    if (output != nullptr)
    {
        output->SetOutputDevice(GsiPrintfOutputHelperC::OUTPUT_FILE);
        output->SetFileName(fileName);
    }
    // A new file: a failure noted by an earlier export is not this one's.
    setOutputStatus(OUTPUT_STATUS_OK);
}

XMLExportUSBC::~XMLExportUSBC()
{
    GsiPrintfOutputHelperC::CleanUp();
}

short XMLExportUSBC::outputStep()
{
    // After a failed write no further step is built, so the document does not advance.
    if (getOutputStatus() == OUTPUT_FILE_FAILED)
        return STEP_LOAD_FAILED;
    char* buffer = outputLineBuffer();
    const short result = buildOutputStep(buffer, OUTPUT_LINE_SIZE);
    std::size_t length = std::strlen(buffer);
    if (length > 0)
    {
        // Only the last line feed goes, since the channel adds its own line end: "a\nb\n" is
        // written as "a\nb".
        if (buffer[length - 1] == '\n')
            buffer[--length] = '\0';
        writeOutputLine();
    }
    // Tested before the build result, so a failed write of the last step gives 4, not 29.
    if (getOutputStatus() == OUTPUT_FILE_FAILED)
        return STEP_LOAD_FAILED;
    if (result == STEP_DONE)
    {
        GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
        if (output != nullptr && output->IsFileOpen() && !output->CloseFile())
        {
            setOutputStatus(OUTPUT_FILE_FAILED);
            return STEP_LOAD_FAILED;
        }
    }
    return result;
}
