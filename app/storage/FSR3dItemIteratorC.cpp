#include "app/storage/FSR3dItemIteratorC.h"

#include "app/storage/FSTypes.h"

bool FSR3dItemIteratorC::start(bool last)
{
    invalidate();
    setContentType(FS_CONTENT_ALIGNMENT);
    clearJobName();
    clearItemTypes();
    return FSItemIteratorC::start(last);
}
