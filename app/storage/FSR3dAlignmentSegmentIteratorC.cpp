#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"

#include "app/storage/FSTypes.h"

bool FSR3dAlignmentSegmentIteratorC::start(bool last)
{
    return FSR3dItemIteratorC::start(last);
}

bool FSR3dAlignmentSegmentIteratorC::open(const char* name)
{
    if (name == nullptr)
        return false;
    setContentType(FS_CONTENT_ALIGNMENT);
    setJobName(name);
    clearItemTypes();
    for (uint8_t type : {FS_ITEM_ALIGNMENT, FS_ITEM_ALIGNMENT_LINE, FS_ITEM_ALIGNMENT_CURVE, FS_ITEM_ALIGNMENT_SPIRAL,
                         FS_ITEM_ALIGNMENT_END, FS_ITEM_ALIGNMENT_PARABOLA})
        addItemType(type);
    return FSItemIteratorC::start(false);
}
