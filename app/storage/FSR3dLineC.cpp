#include "app/storage/FSR3dLineC.h"

FSR3dLineC::FSR3dLineC() : FSR3dSegmentC(FS_ITEM_ALIGNMENT_LINE) {}

FSR3dLineC::FSR3dLineC(const FSR3dPointC& start, const FSR3dPointC& end, double length)
    : FSR3dSegmentC(FS_ITEM_ALIGNMENT_LINE, start, end, length)
{
}

bool FSR3dLineC::write(FSOStrStreamC& out)
{
    return FSR3dSegmentC::write(out);
}

bool FSR3dLineC::read(FSIStrStreamC& in)
{
    return FSR3dSegmentC::read(in);
}
