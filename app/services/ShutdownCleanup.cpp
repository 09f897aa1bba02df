#include "app/services/ShutdownCleanup.h"

#include <cstddef>
#include <cstdlib>
#include <string>

#include "app/framework/DevFacade.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSTypes.h"
#include "platform/DebugOutput.h"

namespace
{
constexpr unsigned short TEXT_CODE_LIST_LENGTH = 1010;
constexpr unsigned short TEXT_IMPORTED_JOB = 1011;
constexpr unsigned short TEXT_IMPORTED_ALIGNMENT = 1012;
const char* const TRACE_SOURCE = "ShutdownCleanup";
const char* const SHUTDOWN_TRACE_CATEGORY = "FS";

bool readText(unsigned short id, char (&text)[DEV_SYS_TEXT_SIZE])
{
    text[0] = '\0';
    return devGetSysAscii(id, text) == 0 && text[0] != '\0';
}

// A whole non-negative decimal number, nothing else.
bool parseCount(const char* text, std::int32_t& count)
{
    char* end = nullptr;
    if (text[0] < '0' || text[0] > '9')
        return false;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value > 0x7FFFFFFF)
        return false;
    count = static_cast<std::int32_t>(value);
    return true;
}
} // namespace

int rollBackInterruptedImports()
{
    char text[DEV_SYS_TEXT_SIZE];
    bool cleared = false;
    // The texts are emptied whatever the deletion answers: kept, they would
    // delete a job the user later gives the same name.
    if (readText(TEXT_IMPORTED_JOB, text))
    {
        // The measurement and the fixed-point job of the name.
        const bool measurementDeleted = deleteMeasJob(text);
        const bool fixedPointsDeleted = deleteFixPointJob(text);
        if (!measurementDeleted && !fixedPointsDeleted)
            plat::debugOutput(TRACE_SOURCE, SHUTDOWN_TRACE_CATEGORY, "interrupted import: no job %s deleted", text);
        devSetSysAscii(TEXT_IMPORTED_JOB, "");
        cleared = true;
    }
    if (readText(TEXT_IMPORTED_ALIGNMENT, text))
    {
        // The deletion may repair the name in place, within a job name's room.
        char name[FS_TEXT_CAPACITY] = {};
        for (std::size_t i = 0; i + 1 < sizeof name && text[i] != '\0'; ++i)
            name[i] = text[i];
        if (!deleteAlignmentJob(name, sizeof name))
            plat::debugOutput(TRACE_SOURCE, SHUTDOWN_TRACE_CATEGORY, "interrupted import: alignment %s not deleted", text);
        devSetSysAscii(TEXT_IMPORTED_ALIGNMENT, "");
        cleared = true;
    }
    if (readText(TEXT_CODE_LIST_LENGTH, text))
    {
        std::int32_t count = 0;
        ExchangeFormatsIC* formats = ExchangeFormatsIC::instance();
        if (!parseCount(text, count))
        {
            plat::debugOutput(TRACE_SOURCE, SHUTDOWN_TRACE_CATEGORY, "interrupted import: code-list length \"%s\" dropped",
                              text);
            devSetSysAscii(TEXT_CODE_LIST_LENGTH, "");
        }
        else if (formats == nullptr)
        {
            plat::debugOutput(TRACE_SOURCE, SHUTDOWN_TRACE_CATEGORY,
                              "interrupted import: no exchange formats to cut the code list back to %d records; "
                              "kept for a later start",
                              static_cast<int>(count));
        }
        else
        {
            // A list that could not be cut back (its file held, I/O) is
            // whole: the length stays for a later start.
            if (!formats->truncateCodeList(count, false))
                plat::debugOutput(TRACE_SOURCE, SHUTDOWN_TRACE_CATEGORY,
                                  "interrupted import: code list not cut back to %d records; kept for a later start",
                                  static_cast<int>(count));
            else
                devSetSysAscii(TEXT_CODE_LIST_LENGTH, "");
        }
    }
    // Emptied in the pool file at once: left to the system tick, a crash
    // right after this start would roll back a job made meanwhile.
    if (cleared)
        devSaveSysValues();
    return 0;
}

short deleteTempDataFile()
{
    const char16_t* folder = devGetRemovableMemoryPath();
    std::u16string path = folder != nullptr ? folder : u"";
    path += u"\\data.tmp";
    return devDeleteFile(path.c_str(), true);
}

short deleteUploadPackageCopy()
{
    return devDeleteFile(UPLOAD_PACKAGE_COPY, true);
}
