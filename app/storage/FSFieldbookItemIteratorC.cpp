#include "app/storage/FSFieldbookItemIteratorC.h"

#include "app/storage/FSTypes.h"

bool FSFieldbookItemIteratorC::start(bool last)
{
    invalidate();
    setJobName(nullptr);
    setContentType(FS_CONTENT_MEASUREMENT);
    clearItemTypes();
    return FSItemIteratorC::start(last);
}

bool FSFieldbookItemIteratorC::open(const char* jobName, bool last)
{
    invalidate();
    setJobName(jobName != nullptr ? jobName : "");
    setContentType(FS_CONTENT_MEASUREMENT);
    clearItemTypes();
    return FSItemIteratorC::start(last);
}
